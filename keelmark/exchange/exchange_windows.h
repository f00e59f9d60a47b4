#pragma once

// The windows of imports, exports and submissions that the series window opens: each works on the
// open series, returns when it closes and leaves WindowResponse 1 when it completed its work (the
// series window then refreshes its view).
//
// These windows are not part of the program yet: each says so and leaves WindowResponse 2
// (cancelled), so that a command that waits for a completed import changes nothing.

namespace km::exchange {

void WinImportCSVSummary();      // "Import series" from a CSV file
void WinImportCSVCompetitors();  // "Import competitor list" from a CSV file
void WinImportCSVResults();      // "Import race results" from a CSV file
void WinImportCSVSailNos();      // "Import race sail number list" from a CSV file
void WinImportBLWCompetitors();  // competitors copied from another series file
void WinExport();                // the series summary as plain text on the clipboard
void WinMergeUI();               // another series file merged into the open one
void WinSaveResultsToXML();      // "Publish results to XML"
void WinPubToRYA();              // "Send results to the RYA"
void WinPubToSR();               // "Send results to VedoVivar"
void WinPubToYandY();            // "Send news to Y&Y"

}  // namespace km::exchange
