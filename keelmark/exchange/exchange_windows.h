#pragma once

// The windows of imports, exports and submissions that the series window opens: each works on the
// open series and returns when it closes: 1 when it completed its work (the series window then
// refreshes its view), 2 otherwise.
//
// The windows that are not part of the program yet say so and return 2 (cancelled), so that a
// command that waits for a completed import changes nothing.

namespace km::exchange {

int WinImportCSVSummary();     // "Import series" from a CSV file
int WinImportCSVCompetitors(); // "Import competitor list" from a CSV file
int WinImportCSVResults();     // "Import race results" from a CSV file
int WinImportCSVSailNos();     // "Import race sail number list" from a CSV file
int WinImportBLWCompetitors(); // competitors copied from another series file
int WinExport();               // the series summary as plain text on the clipboard
int WinMergeUI();              // another series file merged into the open one
int WinSaveResultsToXML();     // "Publish results to XML"
int WinPubToRYA();             // "Send results to the RYA"
int WinPubToSR();              // "Send results to VedoVivar"

} // namespace km::exchange
