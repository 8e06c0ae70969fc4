/*
 * Builds a small exchange file as one string, from three helpers. dato writes one named value,
 * record wraps values into a record, and block wraps records into a named section ending in a
 * newline. The course 6001 ties the group and both subjects together. Each time slot is tied to
 * its frame through X_JORNADA. The variant decides which extra records are added.
 */
#include "small_school.h"

namespace tv::testing_support {

std::string SmallSchool(int variant) {
  // Only 2 and 3 change anything; every other variant gives the first school.
  const bool second = variant == 2;
  auto dato = [](const std::string& name, const std::string& value) {
    return "<dato nombre_dato=\"" + name + "\">" + value + "</dato>";
  };
  auto record = [](const std::string& fields) {
    return "<grupo_datos>" + fields + "</grupo_datos>";
  };
  auto block = [](const std::string& name, const std::string& records) {
    return "<grupo_datos seq=\"" + name + "\">" + records + "</grupo_datos>\n";
  };
  std::string teachers = record(dato("X_EMPLEADO", "100") + dato("F_TOMAPOS", "01/09/2008") +
                                dato("D_DEPARTAMENTO", "Lengua") + dato("D_APELLIDO1", "García") +
                                dato("D_APELLIDO2", "Martín") + dato("D_NOMBRE", "José"));
  // Variant 2 adds teacher 200 and room A02 and renames subject 120001. Together these change the
  // teacher, room and subject sections.
  if (second) {
    teachers += record(dato("X_EMPLEADO", "200") + dato("F_TOMAPOS", "02/09/2009") +
                       dato("D_DEPARTAMENTO", "Lengua") + dato("D_APELLIDO1", "Núñez") +
                       dato("D_APELLIDO2", "Peña") + dato("D_NOMBRE", "Inés"));
  }
  std::string frames = record(dato("X_JORNADA", "501") + dato("D_JORNADA", "Mañana") +
                              dato("F_INICIO", "01/09/2026") + dato("F_FIN", "30/06/2027"));
  std::string slots =
      record(dato("X_TRAMO", "5011") + dato("T_HORCEN", "1ª hora") + dato("N_INICIO", "495") +
             dato("N_FIN", "550") + dato("X_JORNADA", "501")) +
      record(dato("X_TRAMO", "5012") + dato("T_HORCEN", "2ª hora") + dato("N_INICIO", "550") +
             dato("N_FIN", "605") + dato("X_JORNADA", "501"));
  // Variant 3 adds frame 502 with one slot, 5021, of its own. The school then has two frames.
  if (variant == 3) {
    frames += record(dato("X_JORNADA", "502") + dato("D_JORNADA", "Tarde") +
                     dato("F_INICIO", "01/09/2026") + dato("F_FIN", "30/06/2027"));
    slots += record(dato("X_TRAMO", "5021") + dato("T_HORCEN", "1ª hora") +
                    dato("N_INICIO", "930") + dato("N_FIN", "985") + dato("X_JORNADA", "502"));
  }
  std::string rooms = record(dato("X_DEPENDENCIA", "A01") + dato("D_DEPENDENCIA", "Aula 1"));
  if (second) rooms += record(dato("X_DEPENDENCIA", "A02") + dato("D_DEPENDENCIA", "Aula 2"));
  // The literals with accented letters are written as in this source, which the header takes as
  // UTF-8.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<SERVICIO modulo=\"HORARIOS\" tipo=\"E\" autor=\"ORTELIA\" destino=\"VELORIM\">\n"
         "<BLOQUE_DATOS>\n" +
         block("ANNO_ACADEMICO", dato("C_ANNO", "2026")) +
         block("CURSOS_DEL_CENTRO",
               record(dato("X_OFERTAMATRIG", "6001") + dato("D_OFERTAMATRIG", "1º ESO"))) +
         block("UNIDADES", record(dato("X_UNIDAD", "9101") + dato("T_NOMBRE", "1º ESO A") +
                                  dato("X_OFERTAMATRIG", "6001"))) +
         block("MATERIAS",
               record(dato("X_OFERTAMATRIG", "6001") + dato("X_MATERIAOMG", "120001") +
                      dato("D_MATERIAC", second ? "Lengua y Literatura" : "Lengua")) +
                   record(dato("X_OFERTAMATRIG", "6001") + dato("X_MATERIAOMG", "120002") +
                          dato("D_MATERIAC", "Matemáticas"))) +
         block("ACTIVIDADES", record(dato("C_TIPO", "T") + dato("X_ACTIVIDAD", "GUAR") +
                                     dato("D_ACTIVIDAD", "Guardia"))) +
         block("EMPLEADOS", teachers) + block("DEPENDENCIAS", rooms) +
         block("JORNADAS_ESCOLARES", frames) + block("TRAMOS_HORARIOS", slots) +
         "</BLOQUE_DATOS>\n</SERVICIO>\n";
}

}  // namespace tv::testing_support
