# A clean build compiles the sources in batches of one file per folder group (unity
# files): the compiler reads the Qt and library headers once per batch instead of once
# per source, which roughly halves the time of a build from nothing. LUMO_UNITY=OFF
# compiles each source on its own, quicker when working on a few files.
option(LUMO_UNITY "Compile the sources in batches" ON)
set(CMAKE_UNITY_BUILD ${LUMO_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
if(LUMO_UNITY)
  # Inside a batch every source counts as an included header, so GCC would warn of each
  # class that holds a type of its own file's anonymous namespace.
  add_compile_options($<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
endif()

# Called last: the sources named in separate-sources.txt keep a translation unit of their
# own, because their file-local helpers share names with another file's, or the headers
# they include clash with Qt's macros.
function(lumo_separate_sources)
  set(dirs ${PROJECT_SOURCE_DIR})
  set(all "")
  while(dirs)
    list(POP_FRONT dirs dir)
    list(APPEND all ${dir})
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
  endwhile()
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/separate-sources.txt files REGEX "^[^#]")
  list(TRANSFORM files PREPEND ${PROJECT_SOURCE_DIR}/)
  set_source_files_properties(${files} DIRECTORY ${all} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
