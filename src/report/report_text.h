// A run's report as people read it, in Notepad too: what run on which files, its result
// and messages, the summary, the counts, and the entries grouped by kind, warnings first:
// each group names its number and explains its situation once, then lists its records,
// each with what happened and, on a line of its own, the technical detail. UTF-8, lines
// ended with CR LF.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "report/report_source.h"
#include "util/run_outcome.h"

namespace tv {

// Writes the report to `write` a piece at a time, so that a report of millions of entries
// never stands in memory whole.
void WriteReportText(const ReportSource& source, const RunReport& report,
                     const std::function<void(std::string_view)>& write);
// The same as one text, for a report of the usual size.
std::string ReportText(const ReportSource& source, const RunReport& report);

// Where an entry is: "PROFT, n.º 1, clave '11' (Gómez Romero, Pablo)". Code page 1252.
std::string EntryPlace(const ReportEntry& entry);
// Where entries that tell the same thing are: "MATERIAS, n.º 9, 17 y 25, claves '120009',
// '120017' y '120025' (Lengua)". Code page 1252.
std::string EntryPlace(const std::vector<const ReportEntry*>& same);

// The text of one entry, without its kind: its place, then what happened. UTF-8.
std::string EntryText(const ReportEntry& entry);

// The result of a run in the user's words ("terminada", "rechazada"...), code page 1252.
std::string OutcomeText(RunOutcome outcome);

// The title of a run's report ("informe de importación"), code page 1252.
std::string RunTitle(RunKind run);

// "1 código que ahora nombra otra clave", "2 códigos que ahora nombran otra clave": the
// number and the kind's label that agrees with it. Code page 1252.
std::string CountedLabel(EntryKind kind, std::size_t count);

}  // namespace tv
