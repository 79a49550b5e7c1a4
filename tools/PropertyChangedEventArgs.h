#pragma once
// What a standard property-changed notification carries: the property's name.
#include <string>

struct PropertyChangedEventArgs {
  std::string PropertyName;
};
