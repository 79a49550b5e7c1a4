#pragma once
// Names of the advertising events of the game's own catalogue.
namespace Kivra::Events {

struct CustomEventRwAdKeys {
  CustomEventRwAdKeys() = delete;

  static constexpr const char* RW_AD_TAPPED = "rw_ad_tapped";
  static constexpr const char* RW_AD_IMPRESSION = "rw_ad_impression";
  static constexpr const char* RW_AD_COMPLETED = "rw_ad_completed";
  static constexpr const char* INT_AD_TAPPED = "int_ad_tapped";
  static constexpr const char* INT_AD_IMPRESSION = "int_ad_impression";
};

}  // namespace Kivra::Events
