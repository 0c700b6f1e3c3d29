import QtQuick
import QtQuick.Controls
import QuarnelVault

Page {
    id: page
    required property MyHomePage screen
    title: AppLocalizations.homeScreenTitle
}
