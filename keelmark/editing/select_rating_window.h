#pragma once

// The "Select class" window: a class with its rating and wind ratings picked from the rating
// library.

#include <cstddef>
#include <string>

namespace km::editing {

// On OK the chosen row's class, rating and wind ratings go into the three variables, each cut or
// blank-padded to its length; on Cancel nothing changes.
void SelectRating(std::string& ratingClass, std::size_t classLength, std::string& rating, std::size_t ratingLength,
                  std::string& windRatings, std::size_t windLength);

} // namespace km::editing
