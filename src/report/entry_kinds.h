// What a report says of each kind of entry: whether it asks the user to look (its severity),
// a stable name for scripts, a label for a count of it in the user's words, and the sentence
// that explains once the situation every entry of the kind is in, so that a report can group
// them. Texts are code page 1252.
#pragma once

#include <cstddef>

#include "util/report_entry.h"

namespace tv {

// A warning asks the user to look: data was lost, left out or may now be misplaced. An
// info entry tells what the rules did as they are meant to.
enum class Severity { kWarning, kInfo };

Severity SeverityOf(EntryKind kind);
// A stable name for scripts ("skipped_record").
const char* KindId(EntryKind kind);
// What a count of this kind is, in the user's words, for `count` things (the plural
// "registros dejados fuera" unless `count` is 1).
const char* KindLabel(EntryKind kind, std::size_t count = 2);
// The situation every entry of this kind is in, explained once, as a sentence.
const char* KindExplanation(EntryKind kind);

}  // namespace tv
