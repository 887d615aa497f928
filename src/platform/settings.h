#pragma once

#include <QSettings>

// Every key of the settings store, in one place so that the screens that write them and the services that read them
// agree on names and defaults.
namespace SettingsKey {
// Raw value of the provider chosen on the reading screen; default "local".
inline constexpr char provider[] = "provider";
inline constexpr char providerDefault[] = "local";
// Model names entered in the settings; empty means the provider's default model.
inline constexpr char modelClaude[] = "model.claude";
inline constexpr char modelGemini[] = "model.gemini";
// The id of the chosen local model ("<server>|<name>"); empty means automatic choice.
inline constexpr char modelLocal[] = "model.local";
// The language picked in the settings: empty (follow the system), "de" or "en".
inline constexpr char language[] = "language";
// The name of the voice that reads aloud; empty for the engine's own choice in the app's language.
inline constexpr char speechVoice[] = "speech.voice";
// The significator ("Personenkarte") last chosen for a tableau, a card number; default 29, the Woman.
inline constexpr char significator[] = "significator";
inline constexpr int significatorDefault = 29;
// A one-element list holding the picked language; absent when following the system. Read once at start.
inline constexpr char appleLanguages[] = "AppleLanguages";
// Whether the prompts carry the user's own words for the cards of the reading ("Meine Bedeutungen an die KI geben");
// off by default.
inline constexpr char ownMeaningsToModel[] = "prompt.ownMeanings";
// The folder a file was last saved to or opened from; absent until then.
inline constexpr char lastFolder[] = "files.lastFolder";
// How much larger or smaller all text is drawn than normal (1); changed with Ctrl++ and Ctrl+-.
inline constexpr char textScale[] = "textScale";
}

namespace Settings {
// The application's own settings store (organization and application "Velamora").
[[nodiscard]] QSettings store();
}
