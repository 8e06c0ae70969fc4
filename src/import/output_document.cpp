/*
 * Writes the schedule import as nested XML: the constructor opens SERVICIO, BLOQUE_DATOS and the
 * year group, then leaves the HORARIOS_REGULARES group open. Each AddTeacher closes the previous
 * teacher's group and opens a new one, and AddLesson writes one closed lesson group inside it.
 * Finish closes whatever is still open. Calls must come in the order constructor, then AddTeacher
 * and AddLesson, then Finish once. The same TeacherGroup object is handed out for every teacher,
 * with only its lesson counter reset.
 */
#include "import/output_document.h"

#include <cassert>
#include <charconv>

namespace tv {
namespace {

// Every field is a `dato` named by its `nombre_dato`; their tags are prepared once.
xml::FixedElement Field(std::string_view name) { return {"dato", "nombre_dato", name}; }

const xml::FixedElement kYear = Field("C_ANNO");
const xml::FixedElement kEmployee = Field("X_EMPLEADO");
const xml::FixedElement kPost = Field("F_TOMAPOS");
const xml::FixedElement kDay = Field("N_DIASEMANA");
const xml::FixedElement kSlot = Field("X_TRAMO");
const xml::FixedElement kRoom = Field("X_DEPENDENCIA");
const xml::FixedElement kGroup = Field("X_UNIDAD");
const xml::FixedElement kCourse = Field("X_OFERTAMATRIG");
const xml::FixedElement kSubject = Field("X_MATERIAOMG");
const xml::FixedElement kStartDate = Field("F_INICIO");
const xml::FixedElement kEndDate = Field("F_FIN");
const xml::FixedElement kStartMinutes = Field("N_HORINI");
const xml::FixedElement kEndMinutes = Field("N_HORFIN");
const xml::FixedElement kActivity = Field("X_ACTIVIDAD");

// A group's `seq`, its name followed by its number from 1 ("ACTIVIDAD_12"), built without
// taking memory.
class Sequence {
 public:
  Sequence(std::string_view name, std::size_t number) {
    // 20 characters is the most a 64-bit size_t can take in decimal, so name and number always fit
    // the buffer.
    assert(name.size() + 20 <= sizeof text_);
    name.copy(text_, name.size());
    // to_chars returns the end of the digits it wrote, so "ACTIVIDAD_" with 12 gives a
    // 12-character text "ACTIVIDAD_12".
    end_ = std::to_chars(text_ + name.size(), text_ + sizeof text_, number).ptr;
  }
  std::string_view Text() const { return {text_, static_cast<std::size_t>(end_ - text_)}; }

 private:
  char text_[64];
  char* end_;
};

}  // namespace

OutputDocument::OutputDocument(xml::ElementWriter& writer, std::string_view year_code,
                               std::string_view date_time, std::size_t teacher_count)
    : writer_(writer), teacher_(writer) {
  writer_.StartElement("SERVICIO");
  writer_.Attribute("modulo", "HORARIOS");
  writer_.Attribute("tipo", "I");
  writer_.Attribute("autor", "HORARIOS");
  writer_.Attribute("fecha", date_time);
  writer_.StartElement("BLOQUE_DATOS");

  writer_.StartElement("grupo_datos");
  writer_.Attribute("seq", "ANNO_ACADEMICO");
  writer_.TextElement(kYear, year_code);
  writer_.EndElement();

  writer_.StartElement("grupo_datos");
  writer_.Attribute("seq", "HORARIOS_REGULARES");
  // The number of teachers is written before any teacher group, so the caller must know it in
  // advance.
  writer_.Attribute("registros", static_cast<long long>(teacher_count));
}

TeacherGroup& OutputDocument::AddTeacher(std::size_t lesson_count, std::string_view employee,
                                         std::string_view post) {
  // The teacher counter has passed 1 only after a teacher group was opened, so the first call has
  // nothing to close.
  if (next_teacher_ > 1) writer_.EndElement();
  writer_.StartElement("grupo_datos");
  writer_.Attribute("seq", Sequence("HORARIO_REGULAR_PROFESOR_", next_teacher_++).Text());
  // The lesson count is likewise written ahead of the lessons it announces.
  writer_.Attribute("registros", static_cast<long long>(lesson_count));
  writer_.TextElement(kEmployee, employee);
  writer_.TextElement(kPost, post);
  // Lesson numbering restarts for each teacher, so each teacher's first lesson is "ACTIVIDAD_1".
  teacher_.next_lesson_ = 1;
  return teacher_;
}

void OutputDocument::Finish() {
  // With no teacher added, only the three groups opened by the constructor remain to close.
  if (next_teacher_ > 1) writer_.EndElement();  // the last teacher group
  writer_.EndElement();                         // the schedule block
  writer_.EndElement();                         // BLOQUE_DATOS
  writer_.EndElement();                         // SERVICIO
}

void TeacherGroup::AddLesson(const LessonFields& lesson) {
  // Each lesson's group is closed at its end, so it nests inside the teacher group still left
  // open.
  writer_.StartElement("grupo_datos");
  writer_.Attribute("seq", Sequence("ACTIVIDAD_", next_lesson_++).Text());
  writer_.TextElement(kDay, lesson.day);
  writer_.TextElement(kSlot, lesson.slot_code);
  writer_.TextElement(kRoom, lesson.room);
  writer_.TextElement(kGroup, lesson.group_key);
  writer_.TextElement(kCourse, lesson.course_key);
  writer_.TextElement(kSubject, lesson.subject_key);
  writer_.TextElement(kStartDate, lesson.start_date);
  writer_.TextElement(kEndDate, lesson.end_date);
  writer_.TextElement(kStartMinutes, lesson.start_minutes);
  writer_.TextElement(kEndMinutes, lesson.end_minutes);
  writer_.TextElement(kActivity, lesson.activity_code);
  writer_.EndElement();
}

}  // namespace tv
