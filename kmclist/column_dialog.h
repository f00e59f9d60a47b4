#pragma once

#include "kmclist/competitor_model.h"
#include "kmclist/shown_columns.h"

namespace kmclist {

// "Column Selection": which list columns and signature columns the next list publishes, and the
// signature columns' titles. The choices change the model in memory only.
void ColumnDialog(CompetitorModel& model, SignatureTitles& titles);

} // namespace kmclist
