#include <iostream>

#include "core/json/text.hpp"
#include "models/all_records.hpp"

int main() {
  std::cout << tavonix::json::writeIndented(tavonix::models::recordSchemas()) << '\n';
  return 0;
}
