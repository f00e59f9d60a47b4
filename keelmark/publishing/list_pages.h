#pragma once

// The printed lists' page writers. Each shows its form's options window and, unless it is cancelled,
// appends the form's page to the run's page. They return the window's response (1 written, 2
// cancelled, which ends the run).

#include <string_view>

namespace km::publishing {

struct PublishRun;
struct ListForm;

// The competitor list ("entry") and the populated sign on/off list ("poponoff"): a table of the
// chosen competitors in the series window's order, with empty columns to write in.
int CompetitorListWiz(PublishRun& run, std::string_view form);
// The sign on/off sheet ("onoff"), the declarations of retirements ("decret") and of alternative
// penalties ("decalt"), each an empty ruled table; and the note paper ("notice"), a title and text.
int FormSheetWiz(PublishRun& run, std::string_view form);

// ---- Shared by the list pages ---------------------------------------------------------------------

// The head of a list page: the run's title (the first of the form's title history, with its time
// and date) and file, then the title and the notes, each escaped.
void WriteListPageHead(PublishRun& run, const ListForm& form);
// The header cells of the columns written in by hand: one per comma-separated heading, its blanks
// kept as non-breaking spaces (the blank after a comma too).
int HandColumnCount(std::string_view headings);
void WriteHandColumnHeadings(PublishRun& run, std::string_view headings);
// The opening and closing lines of a list's table (`cssClass` names the form).
void WriteListTableOpen(PublishRun& run, std::string_view cssClass);
void WriteListTableClose(PublishRun& run);
// The opening tag of row n (from 1): odd rows have the class "odd".
std::string ListRowOpen(long n);

} // namespace km::publishing
