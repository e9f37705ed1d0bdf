# The configure-time check of the build settings: good values pass, each malformed one is refused
# with a message naming the setting and its shape. Run as `cmake -P` (CTest does).
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/BuildSettingsCheck.cmake)

set(passed 0)
set(failed 0)
# Each case: setting|value|a part of the expected message ("" when the value is good).
set(cases
  "ADDON_ADS_APP_KEY|4b6c0e1f9a2d8e7c5b3a1f0e9d8c7b6a5f4e3d2c1b0a9f8e|"
  "ADDON_ADS_APP_KEY|4B6C0E1F9A2D8E7C5B3A1F0E9D8C7B6A5F4E3D2C1B0A9F8E|48 lower-case hexadecimal"
  "ADDON_ADS_APP_KEY|4b6c0e1f|48 lower-case hexadecimal"
  "ADDON_ADS_APP_KEY|4b6c0e1f9a2d8e7c5b3a1f0e9d8c7b6a5f4e3d2c1b0a9f8g|48 lower-case hexadecimal"
  "ADDON_ANALYTICS_API_KEY|Q7W2E9R4T6Y1U8I3O5P0|"
  "ADDON_ANALYTICS_API_KEY|q7w2e9r4t6y1u8i3o5p0|20 upper-case letters and digits"
  "ADDON_ANALYTICS_API_KEY|Q7W2E9R4T6Y1U8I3O5P0X|20 upper-case letters and digits"
  "ADDON_PRIVACY_POLICY_URL|https://addoncraft.example.org/privacy-policy.html|"
  "ADDON_PRIVACY_POLICY_URL|http://example.org:8080/p?x=1#top|"
  "ADDON_PRIVACY_POLICY_URL|ftp://example.org/policy|a web address"
  "ADDON_PRIVACY_POLICY_URL|https://exa mple.org/|a web address"
  "ADDON_PRIVACY_POLICY_URL|https://-bad-.org/|a web address"
  "ADDON_PRIVACY_POLICY_URL|javascript:alert(1)|a web address"
  "ADDON_PACKAGE_ID|org.addoncraft.mcpe.addons|"
  "ADDON_PACKAGE_ID|addons|a package identifier"
  "ADDON_PACKAGE_ID|org.1example.app|a package identifier"
  "ADDON_PACKAGE_ID|org..app|a package identifier"
  "ADDON_CONTENT_OPENER_CLASS|org.addoncraft.contentopener.ContentOpener|"
  "ADDON_CONTENT_OPENER_CLASS|org.addoncraft.contentopener|a Java class name"
  "ADDON_CONTENT_OPENER_CLASS|ContentOpener|a Java class name"
  "ADDON_CONTENT_OPENER_CLASS|org.example.Content Opener|a Java class name"
)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 value)
  list(LENGTH parts count)
  set(expected "")
  if(count GREATER 2)
    list(GET parts 2 expected)
  endif()
  addon_build_setting_problem(problem ${name} "${value}")
  set(ok FALSE)
  if(expected STREQUAL "")
    if(problem STREQUAL "")
      set(ok TRUE)
    endif()
  else()
    string(FIND "${problem}" "${expected}" at_shape)
    string(FIND "${problem}" "build setting ${name} is \"${value}\"" at_name)
    if(at_shape GREATER -1 AND at_name EQUAL 0)
      set(ok TRUE)
    endif()
  endif()
  if(ok)
    math(EXPR passed "${passed} + 1")
  else()
    math(EXPR failed "${failed} + 1")
    message("FAIL ${name}=\"${value}\": got \"${problem}\", expected \"${expected}\"")
  endif()
endforeach()
message("${passed} passed, ${failed} failed")
if(failed GREATER 0)
  message(FATAL_ERROR "build settings check: ${failed} case(s) failed")
endif()
