# Writes a C++ table body "{codepoint, keysym}," for every pre-Unicode keysym
# that keysymdef.h documents as an exact equivalent of one code point
# ("/* U+XXXX ... */"; the parenthesised approximate ones are left out).
# Latin-1 and 0x01xxxxxx keysyms follow from the code point and are skipped.
function(quarnel_write_legacy_keysym_table keysymdef output)
  file(STRINGS ${keysymdef} _lines
    REGEX "^#define XK_[A-Za-z0-9_]+[ \t]+0x[0-9a-fA-F]+[ \t]+/\\* U\\+[0-9A-Fa-f]+ ")
  set(_body "// Generated from ${keysymdef} at configure time.\n")
  foreach(_line IN LISTS _lines)
    string(REGEX MATCH "0x([0-9a-fA-F]+)[ \t]+/\\* U\\+([0-9A-Fa-f]+)" _m "${_line}")
    set(_keysym ${CMAKE_MATCH_1})
    set(_cp ${CMAKE_MATCH_2})
    string(LENGTH ${_keysym} _len)
    # Keysyms of 7+ hex digits are already 0x01000000 + code point.
    if(_len GREATER 6)
      continue()
    endif()
    math(EXPR _value "0x${_keysym}")
    if(_value LESS 256)
      continue()
    endif()
    string(APPEND _body "{0x${_cp}u, 0x${_keysym}u},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "${_body}" @ONLY)
endfunction()
