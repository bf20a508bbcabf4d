#pragma once

class QCoreApplication;

// Qt's own texts (dialog buttons, the file dialog, the overwrite question) in Spanish
// whatever the locale, like Velquin's own; dates and numbers in dialogs follow.
// Returns whether Qt's Spanish catalogue was found (qttranslations5-l10n).
bool install_spanish_translations(QCoreApplication& app);
