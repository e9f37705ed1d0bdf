# Build settings: keys, addresses and identifiers that differ between builds.
# They reach the code through the generated header build_settings.hpp, never as literals.
set(ADDON_ADS_APP_KEY "4b6c0e1f9a2d8e7c5b3a1f0e9d8c7b6a5f4e3d2c1b0a9f8e" CACHE STRING
    "Advertising network application key (48 lower-case hexadecimal characters)")
set(ADDON_ANALYTICS_API_KEY "Q7W2E9R4T6Y1U8I3O5P0" CACHE STRING
    "Analytics application key (20 upper-case letters and digits)")
set(ADDON_PRIVACY_POLICY_URL "https://addoncraft.example.org/privacy-policy.html" CACHE STRING
    "Address of the privacy-policy page")
set(ADDON_PACKAGE_ID "org.addoncraft.mcpe.addons" CACHE STRING
    "The app's package identifier")
set(ADDON_CONTENT_OPENER_CLASS "org.addoncraft.contentopener.ContentOpener" CACHE STRING
    "Java class name of the content-opener plug-in")

# A malformed setting stops the configuration here, naming the setting and the shape it needs.
include(${CMAKE_CURRENT_LIST_DIR}/BuildSettingsCheck.cmake)
foreach(setting ADDON_ADS_APP_KEY ADDON_ANALYTICS_API_KEY ADDON_PRIVACY_POLICY_URL ADDON_PACKAGE_ID
                ADDON_CONTENT_OPENER_CLASS)
  addon_check_build_setting(${setting})
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.hpp.in ${CMAKE_BINARY_DIR}/generated/build_settings.hpp @ONLY)
