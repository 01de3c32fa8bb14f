/*
 * Decides whether a copy is due from the age of the oldest uncopied change and how long the user
 * has been quiet.
 */
#include "autosave/AutosavePolicy.h"

namespace lumo {

bool copyIsDue(qint64 dirtySince, qint64 lastChange, qint64 now, int minutes, const AutosaveTiming& timing) {
  if (minutes <= 0 || dirtySince < 0) return false;
  const qint64 interval = qint64(minutes) * timing.minuteMs;
  const qint64 age = now - dirtySince;
  if (age < interval) return false;
  // With the default timing and 5 minutes, a change at 0 ms is due from 300000 ms after 3000 quiet
  // ms, or at 360000 ms regardless.
  return now - lastChange >= timing.quietMs || age >= interval + timing.overdueMs;
}

}  // namespace lumo
