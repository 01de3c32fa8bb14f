#pragma once
// When a document's recovery copy is written: once the first change that no copy holds
// yet is the interval old, as soon as the user has stopped working for a few seconds;
// a user who never stops gets the copy between two changes once it is overdue.
#include <QtGlobal>

namespace lumo {

struct AutosaveTiming {
  qint64 minuteMs = 60000;   // the length of one minute of the interval setting
  qint64 quietMs = 3000;     // without a change for this long, the user has stopped working
  qint64 overdueMs = 60000;  // a due copy waits no longer than this for the user to stop
  qint64 retryMs = 30000;    // after a copy could not be written
  int tickMs = 1000;         // how often the documents are looked at
};

// `dirtySince`: when the first change not held by a copy was made (negative: none);
// `lastChange`: the latest change of any document; `minutes`: the interval setting (0:
// autosave is off). Times in milliseconds of one clock.
bool copyIsDue(qint64 dirtySince, qint64 lastChange, qint64 now, int minutes, const AutosaveTiming& timing);

}  // namespace lumo
