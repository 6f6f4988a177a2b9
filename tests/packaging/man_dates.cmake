# The manual pages in docs/ are read as they are (`man ./docs/norq-bet.1`) and installed as they are,
# so each carries the release date itself: fails when a page's date is not the release date.
#   cmake -DRELEASE_DATE=YYYY-MM-DD -DPAGES="a.1;b.1" -P man_dates.cmake
foreach(page IN LISTS PAGES)
  file(STRINGS "${page}" header LIMIT_COUNT 1 REGEX "^\\.TH ")
  if(NOT header MATCHES "^\\.TH [^ ]+ [0-9]+ \"([^\"]*)\"")
    message(FATAL_ERROR "${page}: no .TH line with a date")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL RELEASE_DATE)
    message(FATAL_ERROR "${page} is dated \"${CMAKE_MATCH_1}\", the release is ${RELEASE_DATE}")
  endif()
endforeach()
message(STATUS "manual pages dated ${RELEASE_DATE}")
