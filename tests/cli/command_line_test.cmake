# The command line in Spanish, as a user meets it: the help, the Spanish command names doing
# what the English ones do, and the parser's own errors. Option names and exit statuses are
# the same as in English.
# -DTRANSVELOR=<program> -DSOURCE=<source folder> -DWORK=<scratch folder>
# -DVERSION=<the project's version> [-DEMULATOR=<program and arguments, separated by |>]
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
set(CASE command_line)

include(${CMAKE_CURRENT_LIST_DIR}/transvelor_run.cmake)

set(centro "${SOURCE}/examples/centro.xml")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/work")

# As run_cases takes them: "status|stdout|stderr|arguments". A case is a list element, so
# its regexes say "." where the text has a semicolon.
set(cases
  "0|^transvelor ${VERSION}\n$||--version"
  "0|^TransVelorOrtelia: lleva los datos.*\nUso: transvelor \\[OPCIONES\\] ORDEN\n.*Opciones:\n  -h,--help +Muestra esta ayuda y termina\n.*Órdenes:\n  inspect, inspeccionar +Muestra.*  export, exportar +Vuelve a crear.*  import, importar .*  restore, restaurar .*\nCódigos de salida: 0 terminada. 1 un error terminó la ejecución. 2 la línea de\nórdenes no es válida. 3 no existe el archivo. 4 rechazada||--help"
  "0|Uso: transvelor export \\[OPCIONES\\] ARCHIVO\n.*Argumentos:\n  ARCHIVO OBLIGATORIO +El archivo de intercambio.*  --frames CÓDIGO\\[,CÓDIGO\\] +Los Marcos Horarios.*  --work-folder CARPETA +La carpeta de trabajo.*  --report ARCHIVO +Escribe el informe.*  --dry-run +Hace toda la exportación||exportar,--help"
  "0|^Proceso finalizado\n.*Tablas escritas en|^(aviso: [^\n]*\n)*$|exportar,${centro},--frames,501,--work-folder,${WORK}/work"
  "0|Jornada de mañana||inspeccionar,${centro}"
  "0|^No hay copias de seguridad||restaurar,--list,--work-folder,${WORK}/work"
  "2||^transvelor: Falta la orden. Órdenes: inspect \\(inspeccionar\\), export \\(exportar\\), import \\(importar\\), restore \\(restaurar\\).\nVea transvelor --help\n$|"
  "2||^transvelor: Falta ARCHIVO.\nVea transvelor import --help\n$|importar"
  "2||^transvelor: Sobra: --no-such-option\n|export,${centro},--no-such-option"
  "2||^transvelor: A --frames le falta su valor.\n|export,${centro},--frames"
  "2||^transvelor: El valor de --json no es válido: sí\n|inspect,--json=sí,${centro}"
  "2||^transvelor: Sobra: otro.xml\n|inspect,${centro},otro.xml")
run_cases(${cases})
