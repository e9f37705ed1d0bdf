// Prints the consent stand-in's TC string for every consent status, one "STATUS STRING" line
// each, made at the simulated date 2024-01-01 and (second column set) at a given date in
// deciseconds since 1970, for decode.mjs to read with the IAB's own decoder.
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/consent.hpp"
#include "sdk/consent/consent_stand_in.hpp"

int main(int argc, char** argv) {
  using platform::ConsentStatus;
  const sdk::TcfTime made =
      argc > 1 ? std::strtoll(argv[1], nullptr, 10) : sdk::simulated_tcf_time(0);
  const std::pair<const char*, ConsentStatus> statuses[] = {
      {"PERSONALIZED", ConsentStatus::Personalized},
      {"PARTLY_PERSONALIZED", ConsentStatus::PartlyPersonalized},
      {"NON_PERSONALIZED", ConsentStatus::NonPersonalized},
  };
  for (const auto& [name, status] : statuses) {
    std::cout << name << ' ' << sdk::iab_consent_string(platform::ConsentZone::GDPR, status, made)
              << '\n';
  }
  return 0;
}
