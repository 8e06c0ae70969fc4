// The timetable of an import's report page: the lessons that reach Ortelia without a key
// or a room, listed with a link to their place; the rows not placed; an index; a weekly
// grid per teacher, group and room (days as columns, the rows of the week in time order).
// Every lesson that lost a key is marked in every grid it stands in.
#pragma once

#include "report/html_writer.h"
#include "util/timetable.h"

namespace tv {

// The lists that come first: the lessons that lost a key or have no room ("#claves") and
// the rows not placed ("#sin-colocar").
void WriteLessonLists(html::Writer& page, const Timetable& timetable);

// The index and the grids.
void WriteTimetable(html::Writer& page, const Timetable& timetable);

}  // namespace tv
