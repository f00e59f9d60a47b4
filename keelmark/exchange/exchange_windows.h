#pragma once

// The windows of imports, exports and submissions that the series window opens: each works on the
// open series and returns when it closes: 1 when it completed its work (the series window then
// refreshes its view), 2 otherwise.

namespace km::exchange {

int WinImportCSVSummary();     // "Import series" from a CSV file
int WinImportCSVCompetitors(); // "Import competitor list" from a CSV file
int WinImportCSVResults();     // "Import race results" from a CSV file
int WinImportCSVSailNos();     // "Import race sail number list" from a CSV file
int WinImportBLWCompetitors(); // competitors copied from another series file
int WinExport();               // the series summary as plain text on the clipboard
int WinSaveResultsToXML();     // "Publish results to XML"
int WinPubToRYA();             // "Send results to the RYA"
int WinPubToSR();              // "Send results to VedoVivar"

} // namespace km::exchange
