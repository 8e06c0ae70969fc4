#include "report/timetable_html.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

namespace {

using T = Timetable;

// The grids a lesson stands in.
enum class View { kTeacher, kGroup, kRoom };

// Every name once, escaped, and the pieces every grid repeats, written once.
struct Pieces {
  std::vector<html::Escaped> teacher;  // the teacher's name
  std::vector<html::Escaped> subject;  // the subject's or activity's name, else its code
  std::vector<html::Escaped> group;    // the group's code
  std::vector<html::Escaped> room;     // the room's name, else its code
  std::vector<html::Fragment> period;  // a row: its heading, its text and its times
  std::vector<std::uint8_t> frame;     // the frame of each row, numbered from 0
  html::Fragment head;                 // the grid's head: the days
  html::Fragment marks[64];            // what a lesson lost, by its flags
  std::vector<int> days;               // the days shown: Monday to Friday, the weekend if used
};

// "Lunes" and the like, for the days 1 to 7.
std::string DayName(int day) {
  std::string name = WeekdayName(day);
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

// When a lesson is: "Lunes, 1ª hora (08:15-09:10)", or what Velorim said for a lesson
// whose day and hour match no time slot.
std::string When(const T& timetable, std::uint32_t index) {
  const T::Lesson& lesson = timetable.lessons[index];
  if (lesson.period != T::kNoPeriod && lesson.day != 0) {
    const T::Period& period = timetable.periods[lesson.period];
    return DayName(lesson.day) + ", " + period.text + " (" + period.start + "-" + period.end + ")";
  }
  // In the order of the lessons.
  const auto found = std::lower_bound(
      timetable.unslotted.begin(), timetable.unslotted.end(), index,
      [](const std::pair<std::uint32_t, std::string>& a, std::uint32_t b) { return a.first < b; });
  if (found != timetable.unslotted.end() && found->first == index) {
    return found->second + " (no es ning\xFAn tramo horario)";
  }
  return "sin tramo horario";
}

std::string Missing(std::uint8_t flags) {
  std::string text;
  auto add = [&](const char* what) { text += (text.empty() ? "" : ", ") + std::string(what); };
  if (flags & T::kLostSlot) add("sin tramo horario");
  if (flags & T::kLostSubject) add("sin materia");
  if (flags & T::kLostGroup) add("sin unidad");
  if (flags & T::kUnknownRoom) add("dependencia desconocida");
  if (flags & T::kNoRoom) add("sin dependencia");
  return text;
}

Pieces MakePieces(const T& timetable) {
  Pieces pieces;
  for (const T::Teacher& teacher : timetable.teachers) {
    pieces.teacher.push_back(html::Escape(teacher.name.empty() ? teacher.code : teacher.name));
  }
  for (const T::Subject& subject : timetable.subjects) {
    pieces.subject.push_back(html::Escape(subject.name.empty() ? subject.code : subject.name));
  }
  for (const T::Place& group : timetable.groups) pieces.group.push_back(html::Escape(group.code));
  for (const T::Place& room : timetable.rooms) {
    pieces.room.push_back(html::Escape(room.name.empty() ? room.code : room.name));
  }
  for (const T::Period& period : timetable.periods) {
    // Cells and rows end where the next begins: a big school's page is mostly cells.
    pieces.period.push_back(html::Writer::Render([&](html::Writer& w) {
      w.Markup("<tr><th>");
      w.Text(period.text);
      w.Markup("<br>");
      w.Text(period.start + "-" + period.end);
    }));
  }
  std::vector<std::string> frames;
  for (const T::Period& period : timetable.periods) {
    const auto found = std::find(frames.begin(), frames.end(), period.frame);
    pieces.frame.push_back(
        static_cast<std::uint8_t>(std::min<std::size_t>(found - frames.begin(), 63)));
    if (found == frames.end()) frames.push_back(period.frame);
  }
  pieces.days = {1, 2, 3, 4, 5};
  bool weekend[2] = {false, false};
  for (const T::Lesson& lesson : timetable.lessons) {
    if (lesson.day >= 6 && lesson.day <= 7) weekend[lesson.day - 6] = true;
  }
  if (weekend[0]) pieces.days.push_back(6);
  if (weekend[1]) pieces.days.push_back(7);
  pieces.head = html::Writer::Render([&](html::Writer& w) {
    w.Markup("<thead><tr><th></th>");
    for (const int day : pieces.days) w.Element("th", DayName(day));
    w.Markup("</tr></thead>");
  });
  for (std::uint8_t flags = 0; flags < 64; ++flags) {
    pieces.marks[flags] = html::Writer::Render([&](html::Writer& w) {
      if (flags & T::kLostSubject) w.Markup("<b>sin materia</b>");
      if (flags & T::kLostGroup) w.Markup("<b>sin unidad</b>");
      if (flags & T::kUnknownRoom) w.Markup("<b>dependencia desconocida</b>");
      if (flags & T::kNoRoom) w.Markup("<b>sin dependencia</b>");
      if (flags & T::kLostSlot) w.Markup("<b>sin tramo horario</b>");
    });
  }
  return pieces;
}

// One lesson in a grid: its subject or activity, then the two of teacher, group and room
// that the grid does not name, then what it lost. In the teacher's grid a lesson that lost
// a key or has no room carries its anchor, where the list at the top leads.
void WriteLesson(html::Writer& page, const T& timetable, const Pieces& pieces, View view,
                 std::uint32_t index) {
  const T::Lesson& lesson = timetable.lessons[index];
  const std::uint8_t flags = lesson.flags & 63;
  const bool anchored = view == View::kTeacher && (flags & (T::kLostKey | T::kNoRoom));
  if (anchored) {
    // Its anchor, where the list at the top leads.
    if (flags & T::kLostKey) {
      page.Markup("<p class=x id=l");
    } else {
      page.Markup("<p class=s id=l");
    }
    page.Number(index);
    page.Markup(">");
  } else if (flags & T::kLostKey) {
    page.Markup("<p class=x>");
  } else if (flags & T::kNoRoom) {
    page.Markup("<p class=s>");
  } else if (flags & T::kActivity) {
    page.Markup("<p class=a>");
  } else {
    page.Markup("<p>");
  }
  // The subject on a line of its own; the other two on the next, " \xB7 " between them.
  page.Text(pieces.subject[lesson.subject]);
  bool first = true;
  auto then = [&](const html::Escaped& text) {
    if (first) {
      page.Markup("<br>");
    } else {
      page.Markup(" \xB7 ");
    }
    first = false;
    page.Text(text);
  };
  if (view != View::kTeacher) then(pieces.teacher[lesson.teacher]);
  if (view != View::kGroup && lesson.group != T::kNone) then(pieces.group[lesson.group]);
  if (view != View::kRoom && lesson.room != T::kNone) then(pieces.room[lesson.room]);
  // The paragraph ends where the next lesson or cell begins.
  if (flags & ~T::kActivity) page.Put(pieces.marks[flags]);
}

// Where a lesson stands in a grid, in order: its row, its day, then its place in the
// result (teacher by teacher). Lessons outside the grid come last.
std::uint64_t GridKey(const T::Lesson& lesson, std::uint32_t index) {
  const std::uint64_t period = lesson.day == 0 ? T::kNoPeriod : lesson.period;
  return (period << 40) | (std::uint64_t{lesson.day} << 32) | index;
}

// The grid of one teacher, group or room, over its lessons (in any order; sorted here).
// Its rows are those of the frames its lessons are in (all of them when it has none).
void WriteGrid(html::Writer& page, const T& timetable, const Pieces& pieces, View view,
               std::vector<std::uint64_t>& keys) {
  std::sort(keys.begin(), keys.end());
  std::uint64_t frames = 0;
  for (const std::uint64_t key : keys) {
    const std::uint64_t period = key >> 40;
    if (period < pieces.frame.size()) frames |= std::uint64_t{1} << pieces.frame[period];
  }
  page.Markup("<table class=w>");
  page.Put(pieces.head);
  page.Markup("<tbody>");
  std::size_t k = 0;
  for (std::size_t period = 0; period < timetable.periods.size(); ++period) {
    const bool shown = frames == 0 || (frames >> pieces.frame[period] & 1);
    if (shown) page.Put(pieces.period[period]);
    for (const int day : pieces.days) {
      if (shown) page.Markup("<td>");
      const std::uint64_t cell = (std::uint64_t{period} << 40) | (std::uint64_t(day) << 32);
      const std::uint64_t next = cell + (std::uint64_t{1} << 32);
      for (; k < keys.size() && keys[k] < next; ++k) {
        if (keys[k] >= cell) {
          WriteLesson(page, timetable, pieces, view, static_cast<std::uint32_t>(keys[k]));
        }
      }
    }
  }
  page.Markup("</tbody></table>");
  // What has no place in the grid: the lessons whose day and hour are no time slot.
  while (k < keys.size() && (keys[k] >> 40) != T::kNoPeriod) ++k;
  if (k < keys.size()) {
    page.Markup("<div class=fuera><h4>Fuera del horario semanal</h4>");
    for (; k < keys.size(); ++k) {
      const auto index = static_cast<std::uint32_t>(keys[k]);
      page.Start("div");
      page.Attribute("class", "c");
      page.Text(When(timetable, index));
      page.End();
      WriteLesson(page, timetable, pieces, view, index);
    }
    page.Markup("</div>");
  }
}

void WriteCount(html::Writer& page, std::size_t lessons, const std::string& before) {
  page.Start("p");
  page.Attribute("class", "n");
  page.Text(before + std::to_string(lessons) + (lessons == 1 ? " lecci\xF3n" : " lecciones"));
  page.End();
}

// A section of one grid: its heading, what identifies it, its lesson count and its grid.
template <std::size_t N>
void StartGrid(html::Writer& page, const char (&prefix)[N], std::size_t number) {
  page.Start("section");
  page.Attribute("class", "g");
  page.Attribute("id", std::string(prefix) + std::to_string(number));
}

// The lessons of each group or room, by `place_of`, as lists of grid keys taken in turn.
template <typename PlaceOf>
void WritePlaces(html::Writer& page, const T& timetable, const Pieces& pieces,
                 const std::vector<T::Place>& places, View view, PlaceOf place_of) {
  // A counting sort of the lessons by place: `starts` says where each place's lie.
  std::vector<std::uint32_t> starts(places.size() + 1, 0);
  for (const T::Lesson& lesson : timetable.lessons) {
    const std::uint32_t place = place_of(lesson);
    if (place != T::kNone) ++starts[place + 1];
  }
  for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  std::vector<std::uint32_t> by_place(starts.back());
  std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
  for (std::uint32_t i = 0; i < timetable.lessons.size(); ++i) {
    const std::uint32_t place = place_of(timetable.lessons[i]);
    if (place != T::kNone) by_place[next[place]++] = i;
  }
  std::vector<std::uint64_t> keys;
  for (std::size_t p = 0; p < places.size(); ++p) {
    const T::Place& place = places[p];
    if (!place.known) continue;
    const bool group = view == View::kGroup;
    StartGrid(page, group ? "u" : "d", p + 1);
    page.Start("h3");
    page.Text(group ? "Unidad " + place.code : (place.name.empty() ? place.code : place.name));
    page.End();
    std::string facts;
    if (group) {
      if (!place.name.empty()) facts += place.name + " \xB7 ";
      if (!place.key.empty()) facts += "clave " + place.key + " \xB7 ";
    } else {
      facts +=
          "c\xF3"
          "digo " +
          place.code + " \xB7 ";
    }
    WriteCount(page, starts[p + 1] - starts[p], facts);
    keys.clear();
    for (std::uint32_t i = starts[p]; i < starts[p + 1]; ++i) {
      keys.push_back(GridKey(timetable.lessons[by_place[i]], by_place[i]));
    }
    WriteGrid(page, timetable, pieces, view, keys);
    page.End();
  }
}

void WriteIndex(html::Writer& page, const T& timetable, const Pieces& pieces) {
  page.Markup("<nav id=\"indice\"><h2>\xCDndice</h2><h3>Profesores</h3><ul class=\"ix\">");
  for (std::size_t t = 0; t < timetable.teachers.size(); ++t) {
    page.Markup("<li><a href=\"#p");
    page.Number(t + 1);
    page.Markup("\">");
    page.Text(pieces.teacher[t]);
    page.Markup("</a></li>");
  }
  page.Markup("</ul>");
  auto places = [&](const char* heading, const char* prefix, const std::vector<T::Place>& list,
                    const std::vector<html::Escaped>& names) {
    page.Start("h3");
    page.Text(heading);
    page.End();
    page.Markup("<ul class=\"ix\">");
    for (std::size_t p = 0; p < list.size(); ++p) {
      if (!list[p].known) continue;
      page.Markup("<li>");
      page.Start("a");
      page.Attribute("href", std::string("#") + prefix + std::to_string(p + 1));
      page.Text(names[p]);
      page.End();
      page.Markup("</li>");
    }
    page.Markup("</ul>");
  };
  places("Unidades", "u", timetable.groups, pieces.group);
  places("Dependencias", "d", timetable.rooms, pieces.room);
  page.Markup("</nav>");
}

void TeacherLink(html::Writer& page, const T& timetable, std::uint32_t teacher) {
  page.Start("a");
  page.Attribute("href", "#p" + std::to_string(teacher + 1));
  const T::Teacher& t = timetable.teachers[teacher];
  page.Text(t.name.empty() ? t.code : t.name);
  page.End();
}

}  // namespace

void WriteLessonLists(html::Writer& page, const T& timetable) {
  std::vector<std::uint32_t> lost, without_room;
  for (std::uint32_t i = 0; i < timetable.lessons.size(); ++i) {
    const std::uint8_t flags = timetable.lessons[i].flags;
    if (flags & T::kLostKey) {
      lost.push_back(i);
    } else if (flags & T::kNoRoom) {
      without_room.push_back(i);
    }
  }
  page.Markup("<h2 id=\"claves\">Lecciones que llegan a Ortelia sin alguno de sus datos</h2>");
  if (lost.empty() && without_room.empty()) {
    page.Markup(
        "<p>Todas las lecciones llegan con su tramo horario, su materia, su unidad y su "
        "dependencia (las actividades, como deben, sin materia ni unidad).</p>");
  } else {
    page.Markup(
        "<p class=\"exp\">Estas lecciones est\xE1n marcadas en el horario; el enlace de cada "
        "una lleva a su sitio. Las que han perdido una clave (en rojo) llegar\xE1n mal a "
        "Ortelia: corr\xEDjalas en Velorim o exporte de nuevo. Las que no tienen dependencia "
        "llegan sin ella.</p>");
    page.Markup(
        "<table class=\"e\" id=\"lista-claves\"><thead><tr><th>Profesor</th><th>Cu\xE1ndo</th>"
        "<th>Lecci\xF3n</th><th>Falta</th><th>Fila de SOLUC</th><th></th></tr></thead><tbody>");
    for (const std::vector<std::uint32_t>* list : {&lost, &without_room}) {
      for (const std::uint32_t index : *list) {
        const T::Lesson& lesson = timetable.lessons[index];
        page.Start("tr");
        if (lesson.flags & T::kLostKey) page.Attribute("class", "aviso");
        page.Start("td");
        TeacherLink(page, timetable, lesson.teacher);
        page.End();
        page.Element("td", When(timetable, index));
        const T::Subject& subject = timetable.subjects[lesson.subject];
        std::string what = subject.name.empty() ? subject.code : subject.name;
        if (lesson.group != T::kNone) what += " \xB7 " + timetable.groups[lesson.group].code;
        page.Element("td", what);
        page.Element("td", Missing(lesson.flags));
        page.Start("td");
        page.Attribute("class", "num");
        page.Number(lesson.row);
        page.End();
        page.Markup("<td><a href=\"#l");
        page.Number(index);
        page.Markup("\">ver</a></td>");
        page.End();
      }
    }
    page.Markup("</tbody></table>");
  }

  page.Markup("<h2 id=\"sin-colocar\">Sesiones que Velorim no coloc\xF3</h2>");
  if (timetable.unplaced.empty()) {
    page.Markup("<p>Velorim coloc\xF3 todas las sesiones.</p>");
    return;
  }
  page.Markup(
      "<p class=\"exp\">Velorim no encontr\xF3 sitio para estas sesiones (en su tabla SOLUC "
      "tienen el d\xED"
      "a 0): no llegan a Ortelia.</p><table class=\"e\" id=\"lista-sin-colocar\">"
      "<thead><tr><th>Profesor</th><th>Materia o actividad</th><th>Unidad</th>"
      "<th>Fila de SOLUC</th></tr></thead><tbody>");
  for (const T::Unplaced& row : timetable.unplaced) {
    page.Start("tr");
    page.Start("td");
    TeacherLink(page, timetable, row.teacher);
    page.End();
    const T::Subject& subject = timetable.subjects[row.subject];
    page.Element("td", subject.name.empty() ? subject.code : subject.name);
    page.Element("td", row.group == T::kNone ? std::string() : timetable.groups[row.group].code);
    page.Start("td");
    page.Attribute("class", "num");
    page.Number(row.row);
    page.End();
    page.End();
  }
  page.Markup("</tbody></table>");
}

void WriteTimetable(html::Writer& page, const T& timetable) {
  const Pieces pieces = MakePieces(timetable);
  WriteIndex(page, timetable, pieces);

  page.Markup("<h2 id=\"profesores\">Horario de cada profesor</h2>");
  std::vector<std::uint64_t> keys;
  std::uint32_t next = 0;  // the lessons of each teacher follow one another
  for (std::uint32_t t = 0; t < timetable.teachers.size(); ++t) {
    keys.clear();
    for (; next < timetable.lessons.size() && timetable.lessons[next].teacher == t; ++next) {
      keys.push_back(GridKey(timetable.lessons[next], next));
    }
    const T::Teacher& teacher = timetable.teachers[t];
    StartGrid(page, "p", t + 1);
    page.Start("h3");
    page.Text(pieces.teacher[t]);
    page.End();
    WriteCount(page, keys.size(),
               "c\xF3"
               "digo " +
                   teacher.code + " \xB7 clave " + teacher.key + " \xB7 ");
    WriteGrid(page, timetable, pieces, View::kTeacher, keys);
    page.End();
  }
  page.Markup("<h2 id=\"unidades\">Horario de cada unidad</h2>");
  WritePlaces(page, timetable, pieces, timetable.groups, View::kGroup,
              [](const T::Lesson& lesson) { return lesson.group; });
  page.Markup("<h2 id=\"dependencias\">Horario de cada dependencia</h2>");
  WritePlaces(page, timetable, pieces, timetable.rooms, View::kRoom,
              [](const T::Lesson& lesson) { return lesson.room; });
}

}  // namespace tv
