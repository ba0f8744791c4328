#pragma once
// Qt's own texts (the child windows' system menu, standard buttons, text box menus) in
// Spanish, from the catalogue of the system's Qt translations.
class QTranslator;

namespace qttranslations {

// Loads the "qtbase_es" catalogue from Qt's translations folder into `translator` and
// installs it in the application. False when the catalogue is not there: Qt's texts then
// stay in English and the game runs as before.
bool installSpanish(QTranslator &translator);

} // namespace qttranslations
