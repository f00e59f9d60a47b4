#pragma once

// The windows that work on many competitors at once: marking competitors to alias or delete,
// setting one field for a selection, seeding a field, dealing race flights and assigning personal
// handicaps. Each changes the series itself and sets the series-changed flag; the series window
// refreshes its view afterwards.

#include <cstdint>

namespace km::editing {

// ---- Marking competitors in a list
// `comHandle` is the competitor marked when the window opens (0, or one not listed, marks the first
// row). Both leave the window response 2.
void NewAliasUI(std::int32_t comHandle);
void DeleteCompetitorUI(std::int32_t comHandle);

// ---- One field for a selection of competitors
void EditAllCompetitors();
// The same window naming the fields by their codes (opened by the harvest walk).
void SearchandReplace();

// ---- Seeding in display order
void SeedComField();
// Both return 1 after their OK, 2 otherwise.
int SeedFlights();
int SeedRatings();

} // namespace km::editing
