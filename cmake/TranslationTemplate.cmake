# Writes the translation template "~transl.dt": a copy of "transl.dt" with one more
# language column, whose name line reads [NEW_LANGUAGE_NAME], whose code line reads
# [NEW_LANGUAGE_CODE] and whose text lines are empty, ready for a translator to fill.
#
#   cmake -DIN=<transl.dt> -DOUT=<~transl.dt> -P TranslationTemplate.cmake
#
# The line ends (LF or CR LF) and a leading UTF-8 byte-order mark are kept as they are.
# Lines after the last complete group of the input are left out, as the program ignores
# them too. A malformed input stops with an error and leaves OUT untouched.

cmake_minimum_required(VERSION 3.25)  # empty lines are list items of their own

if(NOT DEFINED IN OR NOT DEFINED OUT)
  message(FATAL_ERROR "Usage: cmake -DIN=<transl.dt> -DOUT=<~transl.dt> -P TranslationTemplate.cmake")
endif()
if(NOT EXISTS "${IN}")
  message(FATAL_ERROR "${IN} does not exist")
endif()

file(READ "${IN}" text)
file(READ "${IN}" head HEX LIMIT 3)
set(bom "")
if(head STREQUAL "efbbbf")
  string(SUBSTRING "${text}" 0 3 bom)
  string(SUBSTRING "${text}" 3 -1 text)
endif()
# Reading as text may drop the carriage returns, so the bytes tell the line end.
file(READ "${IN}" bytes HEX)
string(REGEX REPLACE "(..)" " \\1" bytes "${bytes}")
set(eol "\n")
string(FIND "${bytes}" " 0d 0a" crlf)
if(crlf GREATER_EQUAL 0)
  set(eol "\r\n")
endif()
string(REPLACE "\r\n" "\n" text "${text}")
if(text MATCHES "\n$")
  string(REGEX REPLACE "\n$" "" text "${text}")  # the last line's end, not an extra line
endif()

# Turn the lines into a list. Semicolons, backslashes and square brackets inside the
# texts would split or join list items, so they travel as control characters.
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)
string(ASCII 4 backslash)
if(text MATCHES "[${semicolon}${open_bracket}${close_bracket}${backslash}]")
  message(FATAL_ERROR "${IN}: control characters 1 to 4 are not allowed in the texts")
endif()
string(REPLACE "\\" "${backslash}" text "${text}")
string(REPLACE ";" "${semicolon}" text "${text}")
string(REPLACE "[" "${open_bracket}" text "${text}")
string(REPLACE "]" "${close_bracket}" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
list(LENGTH lines line_count)
if(line_count EQUAL 0)
  message(FATAL_ERROR "${IN} is empty")
endif()

list(GET lines 0 count_line)
string(STRIP "${count_line}" count_line)
if(NOT count_line MATCHES "^[0-9]+$" OR count_line EQUAL 0)
  message(FATAL_ERROR "${IN}: the first line must be the number of languages, not \"${count_line}\"")
endif()
set(languages ${count_line})
math(EXPR groups "(${line_count} - 1) / ${languages}")
if(groups LESS 2)
  message(FATAL_ERROR "${IN}: the language names and codes are incomplete")
endif()

math(EXPR new_count "${languages} + 1")
set(result "${bom}${new_count}${eol}")
set(index 1)
foreach(group RANGE 1 ${groups})
  foreach(language RANGE 1 ${languages})
    list(GET lines ${index} line)
    string(APPEND result "${line}${eol}")
    math(EXPR index "${index} + 1")
  endforeach()
  if(group EQUAL 1)
    string(APPEND result "${open_bracket}NEW_LANGUAGE_NAME${close_bracket}${eol}")
  elseif(group EQUAL 2)
    string(APPEND result "${open_bracket}NEW_LANGUAGE_CODE${close_bracket}${eol}")
  else()
    string(APPEND result "${eol}")
  endif()
endforeach()

string(REPLACE "${backslash}" "\\" result "${result}")
string(REPLACE "${semicolon}" ";" result "${result}")
string(REPLACE "${open_bracket}" "[" result "${result}")
string(REPLACE "${close_bracket}" "]" result "${result}")

# Write beside the target and rename, so an interrupted run never leaves half a template.
file(WRITE "${OUT}.part" "${result}")
file(RENAME "${OUT}.part" "${OUT}")
