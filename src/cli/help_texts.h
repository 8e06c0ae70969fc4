// What `transvelor --help` says of the program, each command and each option, in the user's
// language (UTF-8). Every description of the command line is written here, so that a new
// command or option is described in Spanish beside the others. The names of the commands
// and options themselves stay as they are (scripts call them).
#pragma once

namespace tv::cli::help {

inline constexpr char kProgram[] =
    "TransVelorOrtelia: lleva los datos de un centro entre los archivos de intercambio XML de "
    "Ortelia y las tablas de trabajo de Velorim. Los resultados salen por la salida estándar; "
    "los errores y los avisos, por la salida de errores.";

// The exit statuses, at the end of the help of the program and of each command but restore.
inline constexpr char kExitStatus[] =
    "Códigos de salida: 0 terminada; 1 un error terminó la ejecución; 2 la línea de órdenes "
    "no es válida; 3 no existe el archivo; 4 rechazada (otra ejecución usaba la carpeta de "
    "trabajo, falta NIVELEX.DBF o la tabla de periodos, no se eligió Marco Horario, el archivo "
    "es de otro año o la solución se resolvió con otras tablas); 5 terminada, pero el informe "
    "no se pudo escribir.";

inline constexpr char kHelpFlag[] = "Muestra esta ayuda y termina";
inline constexpr char kVersionFlag[] = "Muestra la versión del programa y termina";

// Shared by several commands.
inline constexpr char kExchangeFile[] = "El archivo de intercambio (.xml)";
// Followed by the default work folder and ")".
inline constexpr char kWorkFolder[] = "La carpeta de trabajo de Velorim (si no se da: ";
inline constexpr char kReport[] =
    "Escribe el informe completo de la ejecución en este archivo: en JSON si su nombre "
    "termina en .json; como página para ver en el navegador si termina en .html (la de la "
    "importación muestra el horario que escribe); en texto, si no";

// The names shown for the values the options take.
inline constexpr char kFileValue[] = "ARCHIVO";
inline constexpr char kFolderValue[] = "CARPETA";
inline constexpr char kFramesValue[] = "CÓDIGO[,CÓDIGO]";
inline constexpr char kSetValue[] = "COPIA";

inline constexpr char kInspect[] =
    "Muestra los bloques de datos, los Marcos Horarios y el código del año de un archivo de "
    "intercambio.";
inline constexpr char kInspectJson[] = "Muestra lo mismo en JSON";

inline constexpr char kExport[] =
    "Vuelve a crear las tablas de trabajo de Velorim a partir de un archivo de intercambio de "
    "Ortelia; la carpeta de trabajo queda como estaba si la exportación no termina. Muestra "
    "las tablas escritas y el resumen del informe (los avisos, por la salida de errores).";
inline constexpr char kExportFrames[] =
    "Los Marcos Horarios que se usan cuando el archivo tiene varios: uno o dos códigos, "
    "separados por una coma";
inline constexpr char kExportProgramFolder[] =
    "La carpeta donde está NIVELEX.DBF (si no se da: la del programa)";
inline constexpr char kExportDryRun[] =
    "Hace toda la exportación, también la comparación con las tablas que sustituiría, sin "
    "cambiar la carpeta de trabajo";

inline constexpr char kImport[] =
    "Escribe ResultadoVelor<ARCHIVO> junto a ARCHIVO a partir de la solución de Velorim "
    "(SOLUC) y de las tablas de trabajo de la última exportación; si falla, no escribe nada. "
    "Un resultado anterior se guarda en ResultadosAnteriores, junto a él. No escribe nada si "
    "el código del año de ARCHIVO no es el del archivo del que se exportaron las tablas, ni "
    "si SOLUC se resolvió con unas tablas anteriores cuyos códigos significaban otra cosa. "
    "Muestra el archivo escrito, sus recuentos y el resumen del informe (los avisos, por la "
    "salida de errores).";
inline constexpr char kImportFile[] =
    "El archivo de intercambio del que salieron los datos del centro";
inline constexpr char kImportOtherYear[] =
    "Importa aunque el código del año de ARCHIVO no sea el del archivo del que se exportaron "
    "las tablas de trabajo";
inline constexpr char kImportTablesOf[] =
    "Lee las tablas de trabajo de esta copia de seguridad (como la nombra restore --list) en "
    "lugar de la carpeta de trabajo, sin reponer nada: las tablas con las que se resolvió SOLUC";

inline constexpr char kRestore[] =
    "Repone una copia de seguridad de la carpeta de trabajo (la más reciente si no se da "
    "COPIA): las tablas que sustituyó una exportación o una restauración. Las tablas que "
    "sustituye pasan a ser una copia, así que otra restauración la deshace. Una copia cuyos "
    "archivos no son los que guardó (su tamaño y su suma de comprobación), o no son archivos "
    "normales, se rechaza y aparece en la lista como DAÑADA.";
inline constexpr char kRestoreExitStatus[] =
    "Códigos de salida: 0 terminada; 1 un error terminó la ejecución (la carpeta de trabajo "
    "queda como estaba); 2 la línea de órdenes no es válida; 4 rechazada: otra ejecución "
    "usaba la carpeta de trabajo.";
inline constexpr char kRestoreSet[] = "El nombre de la copia, como lo muestra --list";
inline constexpr char kRestoreList[] =
    "Muestra las copias de seguridad, de la más reciente a la más antigua";

}  // namespace tv::cli::help
