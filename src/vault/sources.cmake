list(APPEND QUARNEL_SOURCES
  vault/home_page.h vault/home_page.cpp
)
list(APPEND QUARNEL_QML
  vault/HomePageView.qml
)
