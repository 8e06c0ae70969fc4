/*
 * Keeps one row of fixed texts for each EntryKind and answers every question about a kind by
 * finding its row. TextOf scans the table for the row whose kind matches, and each of the four
 * public functions reads one field of that row. The returned texts are string literals, so the
 * pointers stay valid for the whole run.
 */
#include "report/entry_kinds.h"

namespace tv {

namespace {

// One row of the table. Lookup matches on `kind`, not on position, so rows may come in any order.
// If two rows held the same kind, only the first would ever be found.
struct KindText {
  EntryKind kind;
  Severity severity;
  // The stable name written for scripts, the kind's name in lower case with underscores. Renaming
  // it changes what scripts read.
  const char* id;
  const char* one;   // the label for one thing
  // Also used for a count of zero, since KindLabel picks `one` only when the count is exactly 1.
  const char* many;  // the label for none or several
  // One sentence that a report shows once above a group of entries of this kind, so it speaks of
  // all of them and names none.
  const char* explanation;
};

// Texts are code page 1252 bytes written as hex escapes. A literal is cut just after an escape
// whenever the next letter is a hex digit, as in "le\xED" "da" or "c\xF3" "digo". A hex escape
// takes every hex digit that follows it, so \xEDda would read as one out-of-range escape. Adjacent
// literals are joined when the program is built. Warnings are the kinds where data was lost, left
// out or may be misplaced, and info the rest. A new EntryKind needs its row here; without one,
// TextOf falls back to the first row.
constexpr KindText kKinds[] = {
    {EntryKind::kFolderNotLocked, Severity::kWarning, "folder_not_locked",
     "carpeta de trabajo le\xED"
     "da sin bloquearla",
     "carpetas de trabajo le\xED"
     "das sin bloquearlas",
     "No se pudo crear el archivo de bloqueo en la carpeta de trabajo: otra ejecuci\xF3n "
     "podr\xED"
     "a haberla cambiado mientras se le\xED"
     "a."},
    {EntryKind::kSkippedRecord, Severity::kWarning, "skipped_record", "registro dejado fuera",
     "registros dejados fuera",
     "Estos registros del archivo de Ortelia est\xE1n incompletos y no pasan a Velorim."},
    {EntryKind::kRepeatedSubject, Severity::kInfo, "repeated_subject",
     "materia con el nombre de otra", "materias con el nombre de otra",
     "Velorim guarda una sola materia por nombre (sin distinguir may\xFAsculas de min\xFAsculas, "
     "salvo en las letras con tilde): estas materias tienen el nombre de otra ya escrita y sus "
     "horas de clase llevan el c\xF3"
     "digo de aquella."},
    {EntryKind::kNumberedCode, Severity::kInfo, "numbered_code",
     "c\xF3"
     "digo numerado para no repetirse",
     "c\xF3"
     "digos numerados para no repetirse",
     "Velorim necesita un c\xF3"
     "digo distinto para cada uno: cuando el c\xF3"
     "digo que le corresponde ya lo tiene otro, se le a\xF1"
     "ade un n\xFAmero."},
    {EntryKind::kCutText, Severity::kWarning, "cut_text", "texto cortado al ancho de su campo",
     "textos cortados al ancho de su campo",
     "Velorim guarda cada dato en un espacio de ancho fijo: la parte de estos textos que no cabe "
     "se pierde."},
    {EntryKind::kUnknownCourseKey, Severity::kWarning, "unknown_course_key",
     "curso que no est\xE1 en la tabla de niveles (NIVELEX.DBF)",
     "cursos que no est\xE1n en la tabla de niveles (NIVELEX.DBF)",
     "La tabla de niveles que acompa\xF1"
     "a al programa (NIVELEX.DBF) no tiene estos cursos: pasan a Velorim con el nivel 'Niv' y su "
     "propio nombre como estudio."},
    {EntryKind::kGroupWithoutCourse, Severity::kWarning, "group_without_course",
     "unidad sin su curso", "unidades sin su curso",
     "Estas unidades (grupos de alumnos) son de un curso que no est\xE1 en el archivo: pasan a "
     "Velorim sin nivel ni curso."},
    {EntryKind::kLoadWithoutSubject, Severity::kWarning, "load_without_subject",
     "materia sin horas de clase: no se encontr\xF3",
     "materias sin horas de clase: no se encontraron",
     "Estas materias no se encontraron por su nombre entre las materias escritas para Velorim: "
     "Velorim no tendr\xE1 horas de clase que colocar para ellas."},
    {EntryKind::kLoadWithoutGroups, Severity::kWarning, "load_without_groups",
     "materia sin horas de clase: su curso no tiene unidades",
     "materias sin horas de clase: su curso no tiene unidades",
     "El curso de estas materias no tiene unidades (grupos de alumnos) en el archivo: Velorim no "
     "tendr\xE1 horas de clase que colocar para ellas."},
    {EntryKind::kFrameNotChosen, Severity::kInfo, "frame_not_chosen", "Marco Horario no elegido",
     "Marcos Horarios no elegidos",
     "Estos Marcos Horarios (jornadas) del archivo no se eligieron para el horario de Velorim."},
    {EntryKind::kSlotLeftOut, Severity::kInfo, "slot_left_out",
     "tramo horario de un Marco no elegido", "tramos horarios de Marcos no elegidos",
     "Estos tramos horarios son de un Marco Horario que no se eligi\xF3: no pasan a Velorim."},
    {EntryKind::kFrameWithoutSlots, Severity::kWarning, "frame_without_slots",
     "Marco Horario elegido sin tramos horarios", "Marcos Horarios elegidos sin tramos horarios",
     "Estos Marcos Horarios se eligieron para el horario, pero el archivo no tiene ning\xFAn "
     "tramo horario suyo: Velorim no tendr\xE1 horas en las que colocar sus clases."},
    {EntryKind::kOddSlotTime, Severity::kWarning, "odd_slot_time",
     "tramo horario que acaba antes de empezar o pasa de las 24:00",
     "tramos horarios que acaban antes de empezar o pasan de las 24:00",
     "La hora de inicio o de fin de estos tramos horarios no es posible: rev\xEDselos en "
     "Ortelia."},
    {EntryKind::kFirstExport, Severity::kInfo, "first_export",
     "tabla que no estaba: nada con que comparar", "tablas que no estaban: nada con que comparar",
     "La carpeta de trabajo no ten\xED"
     "a estas tablas de una exportaci\xF3n anterior: no hay nada con que compararlas."},
    {EntryKind::kOldTableUnreadable, Severity::kWarning, "old_table_unreadable",
     "tabla anterior que no se pudo comparar", "tablas anteriores que no se pudieron comparar",
     "Estas tablas de la exportaci\xF3n anterior no se pudieron leer: no se sabe qu\xE9 ha "
     "cambiado en ellas."},
    {EntryKind::kKeyAdded, Severity::kInfo, "key_added", "clave nueva", "claves nuevas",
     "Profesores, materias, dependencias y dem\xE1s que no estaban en la \xFAltima "
     "exportaci\xF3n."},
    {EntryKind::kKeyRemoved, Severity::kInfo, "key_removed", "clave que ya no est\xE1",
     "claves que ya no est\xE1n",
     "Profesores, materias, dependencias y dem\xE1s de la \xFAltima exportaci\xF3n que ya no "
     "est\xE1n."},
    {EntryKind::kCodeChangedMeaning, Severity::kWarning, "code_changed_meaning",
     "c\xF3"
     "digo que ahora nombra otra clave",
     "c\xF3"
     "digos que ahora nombran otra clave",
     "Velorim conoce a cada profesor, dependencia, unidad o materia por un c\xF3"
     "digo. Estos c\xF3"
     "digos nombran ahora a otro que en la \xFAltima exportaci\xF3n: lo que se hiciera en Velorim "
     "con ellos (horarios, preferencias) apunta ahora a otro. Rev\xEDselo en Velorim antes de "
     "seguir."},
    {EntryKind::kSolutionCodeChanged, Severity::kWarning, "solution_code_changed",
     "c\xF3"
     "digo del horario de Velorim que ya no significa lo mismo",
     "c\xF3"
     "digos del horario de Velorim que ya no significan lo mismo",
     "Velorim resolvi\xF3 este horario con las tablas de una exportaci\xF3n anterior, y estos "
     "c\xF3"
     "digos que usa nombran ahora a otro profesor, dependencia, unidad, materia o tramo "
     "horario: sus lecciones ir\xED"
     "an a otro sitio."},
    {EntryKind::kTablesChangedSinceExport, Severity::kWarning, "tables_changed_since_export",
     "tabla cambiada por otro programa tras la exportaci\xF3n",
     "tablas cambiadas por otro programa tras la exportaci\xF3n",
     "Otro programa cambi\xF3 estas tablas despu\xE9s de la exportaci\xF3n: no se ha podido "
     "comprobar con qu\xE9 tablas se resolvi\xF3 el horario ni el a\xF1o acad\xE9mico."},
    {EntryKind::kOtherYear, Severity::kWarning, "other_year",
     "archivo de otro a\xF1o acad\xE9mico que el de las tablas",
     "archivos de otro a\xF1o acad\xE9mico que el de las tablas",
     "El archivo de intercambio es de otro a\xF1o acad\xE9mico que el archivo del que se "
     "exportaron las tablas: se ha importado as\xED porque se pidi\xF3."},
    {EntryKind::kSolutionOfEarlierTables, Severity::kInfo, "solution_of_earlier_tables",
     "horario hecho con tablas anteriores que significan lo mismo",
     "horarios hechos con tablas anteriores que significan lo mismo",
     "Velorim resolvi\xF3 el horario con las tablas de una exportaci\xF3n anterior, pero nada de "
     "lo que usa ha cambiado de significado: se importa con las tablas de ahora."},
    {EntryKind::kTablesOfBackupSet, Severity::kInfo, "tables_of_backup_set",
     "juego de tablas le\xED"
     "do de una copia de seguridad",
     "juegos de tablas le\xED"
     "dos de una copia de seguridad",
     "Las tablas se leyeron de una copia de seguridad, no de la carpeta de trabajo, sin "
     "restaurar nada."},
    {EntryKind::kTablesWithoutRecord, Severity::kInfo, "tables_without_record",
     "juego de tablas sin registro de generaci\xF3n",
     "juegos de tablas sin registro de generaci\xF3n",
     "Estas tablas no dicen qu\xE9 exportaci\xF3n las hizo (las hizo una versi\xF3n anterior u "
     "otro programa): no se ha comprobado con qu\xE9 tablas se resolvi\xF3 el horario ni el "
     "a\xF1o acad\xE9mico."},
    {EntryKind::kEarlierResultKept, Severity::kInfo, "earlier_result_kept",
     "resultado anterior guardado", "resultados anteriores guardados",
     "El resultado de la importaci\xF3n anterior no se ha borrado: se ha guardado aparte antes "
     "de escribir el nuevo."},
    {EntryKind::kUnplacedRow, Severity::kInfo, "unplaced_row", "sesi\xF3n que Velorim no coloc\xF3",
     "sesiones que Velorim no coloc\xF3",
     "Velorim no encontr\xF3 sitio en el horario para estas sesiones (en su tabla SOLUC tienen el "
     "d\xED"
     "a 0): no llegan a Ortelia."},
    {EntryKind::kUnmappedKey, Severity::kWarning, "unmapped_key",
     "lecci\xF3n que llega a Ortelia sin alguna de sus claves",
     "lecciones que llegan a Ortelia sin alguna de sus claves",
     "Velorim coloc\xF3 estas lecciones, pero su tramo horario, su materia, su unidad o su "
     "dependencia no est\xE1 en las tablas de la \xFAltima exportaci\xF3n: Ortelia las recibir\xE1 "
     "sin ese dato. Suele pasar cuando se cambi\xF3 algo en Velorim despu\xE9s de exportar: "
     "corr\xEDjalo en Velorim o exporte de nuevo."},
    {EntryKind::kUnknownTeacherRows, Severity::kWarning, "unknown_teacher_rows",
     "profesor del horario que no est\xE1 en la lista de profesores",
     "profesores del horario que no est\xE1n en la lista de profesores",
     "Velorim tiene lecciones de profesores cuyo c\xF3"
     "digo no est\xE1 en la lista de profesores de la \xFAltima exportaci\xF3n (PROFT): esas "
     "lecciones no llegan a Ortelia."},
    {EntryKind::kTeacherWithoutLessons, Severity::kInfo, "teacher_without_lessons",
     "profesor sin lecciones", "profesores sin lecciones",
     "Estos profesores no tienen ninguna lecci\xF3n en el horario de Velorim: Ortelia los recibe "
     "sin horario."},
    {EntryKind::kActivityLessons, Severity::kInfo, "activity_lessons",
     "lecci\xF3n de una actividad", "lecciones de actividades",
     "Las guardias, tutor\xED"
     "as, reuniones y dem\xE1s actividades no tienen materia ni unidad: llegan a Ortelia con su "
     "c\xF3"
     "digo de actividad, como debe ser."},
    {EntryKind::kLessonsWithoutRoom, Severity::kInfo, "lessons_without_room",
     "lecci\xF3n sin dependencia", "lecciones sin dependencia",
     "Velorim no dio dependencia (aula) a estas lecciones: llegan a Ortelia sin ella."},
    {EntryKind::kUncountedSolutionRows, Severity::kWarning, "uncounted_solution_rows",
     "tabla SOLUC con filas que su cabecera no cuenta (no le\xED"
     "das)",
     "tablas SOLUC con filas que su cabecera no cuenta (no le\xED"
     "das)",
     "La tabla del horario de Velorim (SOLUC) tiene m\xE1s filas de las que dice su cabecera: "
     "parece cortada o a medio escribir, y esas filas no se leen. Vuelva a resolver el horario "
     "en Velorim."},
    {EntryKind::kNoLessons, Severity::kWarning, "no_lessons",
     "soluci\xF3n sin ninguna lecci\xF3n: el resultado no tiene horario",
     "soluciones sin ninguna lecci\xF3n: el resultado no tiene horario",
     "El horario de Velorim (SOLUC) no da ninguna lecci\xF3n: Ortelia recibir\xED"
     "a un centro "
     "sin horario."},
};

// Linear scan of a few dozen rows, cheap enough per call. It never returns null, so every accessor
// always has valid texts to give.
const KindText& TextOf(EntryKind kind) {
  for (const KindText& text : kKinds) {
    if (text.kind == kind) return text;
  }
  // A kind with no row gets the first row's texts. Its label and explanation would then be the
  // wrong ones, but never a null pointer.
  return kKinds[0];
}

}  // namespace

// Decides whether an entry counts as a warning or as info.
Severity SeverityOf(EntryKind kind) { return TextOf(kind).severity; }
const char* KindId(EntryKind kind) { return TextOf(kind).id; }
// With count 1 it returns the singular label, and with 0 or 2 or more the plural one. The header's
// default of 2 gives the plural. KindLabel(kSkippedRecord, 1) gives "registro dejado fuera", and
// with 3 "registros dejados fuera".
const char* KindLabel(EntryKind kind, std::size_t count) {
  return count == 1 ? TextOf(kind).one : TextOf(kind).many;
}
// The same sentence for every count. Only the label changes with the number.
const char* KindExplanation(EntryKind kind) { return TextOf(kind).explanation; }

}  // namespace tv
