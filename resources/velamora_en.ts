<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de">
<context>
    <name>AIProvider</name>
    <message>
        <source>Lokales Modell</source>
        <translation>Local model</translation>
    </message>
</context>
<context>
    <name>AIService</name>
    <message>
        <source>Strg+,</source>
        <translation>Ctrl+,</translation>
    </message>
    <message>
        <source>Für %1 ist noch kein API-Schlüssel hinterlegt. Du kannst ihn in den Einstellungen (⌘,) eintragen.</source>
        <translation>No API key for %1 has been stored yet. You can enter it in the settings (⌘,).</translation>
    </message>
    <message>
        <source>Unbekannter Fehler der KI.</source>
        <translation>Unknown error from the AI.</translation>
    </message>
    <message>
        <source>Claude hat diese Deutung abgelehnt. Formuliere dein Thema vielleicht etwas anders.</source>
        <translation>Claude declined this interpretation. Perhaps phrase your topic a little differently.</translation>
    </message>
    <message>
        <source>Gemini hat diese Deutung abgelehnt (%1).</source>
        <translation>Gemini declined this interpretation (%1).</translation>
    </message>
    <message>
        <source>%1 hat den API-Schlüssel nicht akzeptiert. %2</source>
        <translation>%1 did not accept the API key. %2</translation>
    </message>
    <message>
        <source>%1 meldet zu viele Anfragen oder ein aufgebrauchtes Guthaben. %2</source>
        <translation>%1 reports too many requests or used-up credit. %2</translation>
    </message>
    <message>
        <source>%1 antwortet mit Fehler %2. %3</source>
        <translation>%1 answers with error %2. %3</translation>
    </message>
    <message>
        <source>Der Gemini-Modellname ist ungültig.</source>
        <translation>The Gemini model name is invalid.</translation>
    </message>
    <message>
        <source>Kein lokales Modell erreichbar. Starte deinen Modell-Server oder richte ein Modell ein.</source>
        <translation>No local model reachable. Start your model server or set up a model.</translation>
    </message>
    <message>
        <source>Die Antwort des Modells enthielt eine zu lange Zeile.</source>
        <translation>The model&apos;s answer contained a line that was too long.</translation>
    </message>
</context>
<context>
    <name>AlreadyRunning</name>
    <message>
        <source>Velamora</source>
        <translation>Velamora</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AppSettings</name>
    <message>
        <source>%1 %</source>
        <translation>%1%</translation>
    </message>
</context>
<context>
    <name>CardMenu</name>
    <message>
        <source>Legungen mit dieser Karte</source>
        <translation>Readings with this card</translation>
    </message>
</context>
<context>
    <name>CardPage</name>
    <message>
        <source>Alle Karten</source>
        <translation>All cards</translation>
    </message>
    <message>
        <source>Vorige Karte</source>
        <translation>Previous card</translation>
    </message>
    <message>
        <source>Nächste Karte</source>
        <translation>Next card</translation>
    </message>
    <message>
        <source>Bedeutung</source>
        <translation>Meaning</translation>
    </message>
    <message>
        <source>Als Person</source>
        <translation>As a person</translation>
    </message>
    <message>
        <source>Als Zeitangabe</source>
        <translation>As a time</translation>
    </message>
    <message>
        <source>Im Großen Blatt als Haus</source>
        <translation>As a house in the Grand Tableau</translation>
    </message>
    <message>
        <source>Spielkarte</source>
        <translation>Playing card</translation>
    </message>
    <message>
        <source>Meine Bedeutung</source>
        <translation>My meaning</translation>
    </message>
    <message>
        <source>Was bedeutet diese Karte für dich?</source>
        <translation>What does this card mean to you?</translation>
    </message>
</context>
<context>
    <name>ChatBubble</name>
    <message>
        <source>Ich</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>KI</source>
        <translation>AI</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Anhalten</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Vorlesen</source>
        <translation>Read aloud</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Neue Legung</source>
        <translation>New reading</translation>
    </message>
    <message>
        <source>Meine Legungen</source>
        <translation>My readings</translation>
    </message>
    <message>
        <source>Hier sammeln sich
deine Legungen.</source>
        <translation>Your readings
will gather here.</translation>
    </message>
    <message>
        <source>Zum Ende</source>
        <translation>Jump to end</translation>
    </message>
    <message>
        <source>Lesbare Legungen übernehmen</source>
        <translation>Recover the readable readings</translation>
    </message>
    <message>
        <source>Keine Legung gefunden.</source>
        <translation>No reading found.</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Karten</source>
        <translation>Cards</translation>
    </message>
</context>
<context>
    <name>ConversationSection</name>
    <message>
        <source>Gespräch über die Deutung</source>
        <translation>Conversation about the interpretation</translation>
    </message>
    <message>
        <source>Frage nach oder schlage eine andere Lesart vor</source>
        <translation>Ask a question or suggest another reading</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Senden</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Frühere Nachrichten zeigen (%1)</source>
        <translation>Show earlier messages (%1)</translation>
    </message>
</context>
<context>
    <name>DailyCardDraw</name>
    <message>
        <source>Tageskarte ziehen</source>
        <translation>Draw the daily card</translation>
    </message>
    <message>
        <source>Wie die Tageskarte kommt</source>
        <translation>How the daily card comes</translation>
    </message>
    <message>
        <source>Aus dem Fächer ziehen</source>
        <translation>Draw from the fan</translation>
    </message>
    <message>
        <source>Aus meinem Deck wählen</source>
        <translation>Pick from my deck</translation>
    </message>
    <message>
        <source>Wähle die Karte, die du aus deinem Deck gezogen hast.</source>
        <translation>Pick the card you drew from your deck.</translation>
    </message>
    <message>
        <source>Ziehe intuitiv eine Karte.</source>
        <translation>Draw one card intuitively.</translation>
    </message>
    <message>
        <source>Verdeckte Karte %1</source>
        <translation>Face-down card %1</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>DailyCardPanel</name>
    <message>
        <source>Tageskarte ziehen</source>
        <translation>Draw the daily card</translation>
    </message>
    <message>
        <source>Tageskarte: %1</source>
        <translation>Daily card: %1</translation>
    </message>
</context>
<context>
    <name>DeckView</name>
    <message>
        <source>Deine Karten sind gezogen</source>
        <translation>Your cards have been drawn</translation>
    </message>
    <message>
        <source>Ziehe intuitiv drei Karten (%1 von 3)</source>
        <translation>Draw three cards intuitively (%1 of 3)</translation>
    </message>
    <message>
        <source>Verdeckte Karte %1</source>
        <translation>Face-down card %1</translation>
    </message>
    <message>
        <source>Neu mischen</source>
        <translation>Shuffle again</translation>
    </message>
    <message>
        <source>Mische, dann teile alle 36 Karten aus (%1 von 36)</source>
        <translation>Shuffle, then deal all 36 cards (%1 of 36)</translation>
    </message>
    <message>
        <source>Ziehe intuitiv %1 Karten (%2 von %1)</source>
        <translation>Draw %1 cards intuitively (%2 of %1)</translation>
    </message>
    <message>
        <source>Austeilen</source>
        <translation>Deal</translation>
    </message>
</context>
<context>
    <name>DeleteDialog</name>
    <message>
        <source>Diese Legung samt Vertiefungen endgültig löschen?</source>
        <translation>Delete this reading and its follow-ups for good?</translation>
    </message>
    <message>
        <source>„%1“ und ihre Vertiefungen werden gelöscht.</source>
        <translation>“%1” and its follow-up readings will be deleted.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Diese Legung endgültig löschen?</source>
        <translation>Delete this reading permanently?</translation>
    </message>
    <message>
        <source>„%1“ wird gelöscht.</source>
        <translation>“%1” will be deleted.</translation>
    </message>
</context>
<context>
    <name>ExportMenu</name>
    <message>
        <source>Exportieren …</source>
        <translation>Export …</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>PNG-Bild (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Als Text (Markdown)</source>
        <translation>As text (Markdown)</translation>
    </message>
    <message>
        <source>Als PDF</source>
        <translation>As PDF</translation>
    </message>
    <message>
        <source>Als Bild (PNG)</source>
        <translation>As image (PNG)</translation>
    </message>
    <message>
        <source>Legung exportieren</source>
        <translation>Export reading</translation>
    </message>
</context>
<context>
    <name>FileChooser</name>
    <message>
        <source>Übergeordneter Ordner</source>
        <translation>Parent folder</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Den Ordner „%1“ gibt es nicht.</source>
        <translation>The folder “%1” does not exist.</translation>
    </message>
    <message>
        <source>Dateien</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Keine passenden Dateien in diesem Ordner.</source>
        <translation>No matching files in this folder.</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Datei:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>„%1“ ersetzen?</source>
        <translation>Replace “%1”?</translation>
    </message>
    <message>
        <source>Die Datei gibt es in diesem Ordner schon. Ersetzen überschreibt sie.</source>
        <translation>This folder already holds the file. Replacing it overwrites it.</translation>
    </message>
    <message>
        <source>Ersetzen</source>
        <translation>Replace</translation>
    </message>
</context>
<context>
    <name>FilePlaces</name>
    <message>
        <source>Bitte einen Dateinamen angeben.</source>
        <translation>Please enter a file name.</translation>
    </message>
    <message>
        <source>„%1“ ist ein Ordner.</source>
        <translation>“%1” is a folder.</translation>
    </message>
    <message>
        <source>Die Datei „%1“ gibt es nicht.</source>
        <translation>The file “%1” does not exist.</translation>
    </message>
    <message>
        <source>Den Ordner „%1“ gibt es nicht.</source>
        <translation>The folder “%1” does not exist.</translation>
    </message>
    <message>
        <source>In den Ordner „%1“ kann nicht geschrieben werden.</source>
        <translation>The folder “%1” cannot be written to.</translation>
    </message>
</context>
<context>
    <name>FilterChip</name>
    <message>
        <source>Filter „%1“ entfernen</source>
        <translation>Remove filter “%1”</translation>
    </message>
</context>
<context>
    <name>FlipCard</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: verdeckte Karte aufdecken</source>
        <translation>%1: turn over the face-down card</translation>
    </message>
</context>
<context>
    <name>FollowUpSection</name>
    <message>
        <source>Vertiefen</source>
        <translation>Go deeper</translation>
    </message>
    <message>
        <source>Ist etwas unklar oder möchtest du einen Aspekt genauer ansehen? Lege neue Karten dazu, die KI kennt diese Legung dann schon.</source>
        <translation>Is something unclear, or would you like to look at one aspect more closely? Lay new cards for it; the AI will already know this reading.</translation>
    </message>
    <message>
        <source>Vertiefende Legung</source>
        <translation>Deepening reading</translation>
    </message>
</context>
<context>
    <name>Interpreter</name>
    <message>
        <source>Das Modell hat keinen Text geliefert. Versuche es noch einmal.</source>
        <translation>The model returned no text. Please try again.</translation>
    </message>
    <message>
        <source>Die Antwort war ungewöhnlich lang und wurde abgebrochen.</source>
        <translation>The answer was unusually long and was stopped.</translation>
    </message>
    <message>
        <source>Neue Deutung mit %1</source>
        <translation>New interpretation with %1</translation>
    </message>
    <message>
        <source>Das Modell denkt nach … %1 s</source>
        <translation>The model is thinking … %1 s</translation>
    </message>
    <message>
        <source>erste Antwort nach %1 s</source>
        <translation>first words after %1 s</translation>
    </message>
    <message>
        <source>%1 Wörter/s</source>
        <translation>%1 words/s</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>Das Tagebuch war nicht lesbar und konnte nicht beiseitegelegt werden. Es bleibt unverändert unter %1, und Änderungen werden erst gespeichert, wenn es dort nicht mehr liegt.</source>
        <translation>The journal could not be read and could not be moved aside. It stays unchanged at %1, and changes will only be saved once it is no longer there.</translation>
    </message>
    <message>
        <source>Das Tagebuch war nicht lesbar und wurde als %1 gesichert.</source>
        <translation>The journal could not be read and was saved as %1.</translation>
    </message>
    <message>
        <source>Das Tagebuch konnte nicht gespeichert werden: </source>
        <translation>The journal could not be saved: </translation>
    </message>
    <message>
        <source>Der Ordner %1 konnte nicht angelegt werden.</source>
        <translation>The folder %1 could not be created.</translation>
    </message>
    <message>
        <source>Die Datei %1 konnte nicht geschrieben werden (%2).</source>
        <translation>The file %1 could not be written (%2).</translation>
    </message>
    <message>
        <source>Die tägliche Sicherung %1 konnte nicht angelegt werden. Das Tagebuch wird trotzdem gespeichert.</source>
        <translation>The daily backup %1 could not be created. The journal is saved nevertheless.</translation>
    </message>
</context>
<context>
    <name>JournalImport</name>
    <message>
        <source>Keine Legung übernommen</source>
        <translation>No reading taken over</translation>
    </message>
    <message>
        <source>1 Legung übernommen</source>
        <translation>1 reading taken over</translation>
    </message>
    <message>
        <source>%1 Legungen übernommen</source>
        <translation>%1 readings taken over</translation>
    </message>
    <message>
        <source>1 war schon da</source>
        <translation>1 was already there</translation>
    </message>
    <message>
        <source>%1 waren schon da</source>
        <translation>%1 were already there</translation>
    </message>
    <message>
        <source>1 war nicht lesbar</source>
        <translation>1 was unreadable</translation>
    </message>
    <message>
        <source>%1 waren nicht lesbar</source>
        <translation>%1 were unreadable</translation>
    </message>
    <message>
        <source>Die Datei %1 konnte nicht gelesen werden (%2).</source>
        <translation>The file %1 could not be read (%2).</translation>
    </message>
    <message>
        <source>Die Datei enthält keine Legungen: Ein Tagebuch ist eine JSON-Liste von Legungen.</source>
        <translation>The file holds no readings: a journal is a JSON list of readings.</translation>
    </message>
    <message>
        <source>Die eigenen Bedeutungen der Karten in der Datei waren nicht lesbar und wurden nicht übernommen.</source>
        <translation>The file&apos;s own meanings of the cards could not be read and were not taken in.</translation>
    </message>
    <message>
        <source>%1 ist keine Datei, sondern ein Ordner, ein Gerät oder eine Pipe, und wird nicht gelesen.</source>
        <translation>%1 is not a file but a folder, a device or a pipe, and is not read.</translation>
    </message>
    <message>
        <source>Die Datei %1 ist größer als %2 und damit kein Tagebuch.</source>
        <translation>The file %1 is larger than %2 and so cannot be a journal.</translation>
    </message>
</context>
<context>
    <name>JournalMenu</name>
    <message>
        <source>Tagebuch</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Tagebuch exportieren …</source>
        <translation>Export journal …</translation>
    </message>
    <message>
        <source>Tagebuch importieren …</source>
        <translation>Import journal …</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>JSON-Kopie des Tagebuchs (*.json)</source>
        <translation>JSON copy of the journal (*.json)</translation>
    </message>
    <message>
        <source>Tagebuch (*.json)</source>
        <translation>Journal (*.json)</translation>
    </message>
    <message>
        <source>Alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Tagebuch exportieren</source>
        <translation>Export journal</translation>
    </message>
    <message>
        <source>Tagebuch importieren</source>
        <translation>Import journal</translation>
    </message>
</context>
<context>
    <name>JournalTransfer</name>
    <message>
        <source>Die Datei %1 konnte nicht geschrieben werden (%2).</source>
        <translation>The file %1 could not be written (%2).</translation>
    </message>
    <message>
        <source>Velamora-Tagebuch</source>
        <translation>Velamora journal</translation>
    </message>
    <message>
        <source>Gespeichert als %1.</source>
        <translation>Saved as %1.</translation>
    </message>
    <message>
        <source>Die Datei %1 konnte nicht geschrieben werden.</source>
        <translation>The file %1 could not be written.</translation>
    </message>
    <message>
        <source>Abgebrochen.</source>
        <translation>Cancelled.</translation>
    </message>
</context>
<context>
    <name>KeySection</name>
    <message>
        <source>API-Schlüssel</source>
        <translation>API key</translation>
    </message>
    <message>
        <source>Gespeichert, zum Ersetzen neu eingeben</source>
        <translation>Saved; enter a new one to replace it</translation>
    </message>
    <message>
        <source>Schlüssel einfügen</source>
        <translation>Paste your key</translation>
    </message>
    <message>
        <source>Modell</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Schlüssel löschen</source>
        <translation>Delete key</translation>
    </message>
</context>
<context>
    <name>Keychain</name>
    <message>
        <source>Der Schlüsselbund hat nicht rechtzeitig geantwortet.</source>
        <translation>The keychain did not answer in time.</translation>
    </message>
    <message>
        <source>Kein Schlüsselbund erreichbar. Die Schlüssel für Claude und Gemini lassen sich erst speichern, wenn einer läuft.</source>
        <translation>No keychain reachable. The keys for Claude and Gemini can only be saved once one is running.</translation>
    </message>
</context>
<context>
    <name>LenormandCard</name>
    <message>
        <source>Unbekannte Karte %1</source>
        <translation>Unknown card %1</translation>
    </message>
</context>
<context>
    <name>LexiconView</name>
    <message>
        <source>Karten</source>
        <translation>Cards</translation>
    </message>
    <message>
        <source>Karten durchsuchen</source>
        <translation>Search cards</translation>
    </message>
    <message>
        <source>Keine Karte gefunden.</source>
        <translation>No card found.</translation>
    </message>
</context>
<context>
    <name>LocalModelChoice</name>
    <message>
        <source>Automatisch (%1)</source>
        <translation>Automatic (%1)</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Velamora</source>
        <translation>Velamora</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>MarkdownText</name>
    <message>
        <source>Hier gekürzt angezeigt: vollständig im kopierten und exportierten Text.</source>
        <translation>Shortened here: the whole text is in the copied and exported text.</translation>
    </message>
</context>
<context>
    <name>MeaningsSection</name>
    <message>
        <source>Bedeutungen</source>
        <translation>Meanings</translation>
    </message>
    <message>
        <source>ausgeklappt</source>
        <translation>expanded</translation>
    </message>
    <message>
        <source>eingeklappt</source>
        <translation>collapsed</translation>
    </message>
    <message>
        <source>Im Lexikon öffnen</source>
        <translation>Open in the lexicon</translation>
    </message>
    <message>
        <source>Meine Bedeutung: %1</source>
        <translation>My meaning: %1</translation>
    </message>
</context>
<context>
    <name>ModelHint</name>
    <message>
        <source>Noch ist keine KI eingerichtet, die deine Karten deutet. Die Bedeutungen der Karten helfen dir auch ohne sie; für eine Deutung richte ein lokales Modell ein oder trage einen Schlüssel ein.</source>
        <translation>No AI is set up yet to interpret your cards. The cards&apos; meanings help you without one; for an interpretation, set up a local model or enter a key.</translation>
    </message>
    <message>
        <source>Lokales Modell einrichten</source>
        <translation>Set up a local model</translation>
    </message>
    <message>
        <source>Schlüssel eintragen</source>
        <translation>Enter a key</translation>
    </message>
</context>
<context>
    <name>Network</name>
    <message>
        <source>Der Server hat nicht rechtzeitig geantwortet.</source>
        <translation>The server did not answer in time.</translation>
    </message>
</context>
<context>
    <name>NewReadingView</name>
    <message>
        <source>Vertiefende Legung</source>
        <translation>Deepening reading</translation>
    </message>
    <message>
        <source>Velamora</source>
        <translation>Velamora</translation>
    </message>
    <message>
        <source>Was möchtest du zu „%1“ genauer wissen?</source>
        <translation>What would you like to know more about “%1”?</translation>
    </message>
    <message>
        <source>Was bewegt dich in diesem Augenblick?</source>
        <translation>What is on your mind at this moment?</translation>
    </message>
    <message>
        <source>Dein Thema oder deine Frage</source>
        <translation>Your topic or question</translation>
    </message>
    <message>
        <source>Art der Legung</source>
        <translation>Kind of reading</translation>
    </message>
    <message>
        <source>Schreibe sechs Zahlen auf, die dir spontan in den Sinn kommen.</source>
        <translation>Write down six numbers that spontaneously come to mind.</translation>
    </message>
    <message>
        <source>Zahl %1</source>
        <translation>Number %1</translation>
    </message>
    <message>
        <source>Bitte gib nur ganze Zahlen von 1 bis 999999999 ein.</source>
        <translation>Please enter only whole numbers from 1 to 999999999.</translation>
    </message>
    <message>
        <source>Zufällige Impulse</source>
        <translation>Random impulses</translation>
    </message>
    <message>
        <source>Karten legen</source>
        <translation>Lay the cards</translation>
    </message>
    <message>
        <source>Die Frage wurde auf 2000 Zeichen gekürzt.</source>
        <translation>The question was shortened to 2,000 characters.</translation>
    </message>
</context>
<context>
    <name>NotesSection</name>
    <message>
        <source>Notizen</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Was ist daraus geworden?</source>
        <translation>What came of it?</translation>
    </message>
    <message>
        <source>Was hat der Tag gebracht?</source>
        <translation>What did the day bring?</translation>
    </message>
</context>
<context>
    <name>OwnCardsView</name>
    <message>
        <source>Deine Karten liegen bereit</source>
        <translation>Your cards are laid out</translation>
    </message>
    <message>
        <source>Wähle die Karte für „%1“</source>
        <translation>Choose the card for “%1”</translation>
    </message>
    <message>
        <source>Karten legen</source>
        <translation>Lay the cards</translation>
    </message>
    <message>
        <source>Position %1</source>
        <translation>Position %1</translation>
    </message>
    <message>
        <source>Karten in gelegter Reihenfolge</source>
        <translation>Cards in the order laid</translation>
    </message>
</context>
<context>
    <name>OwnMeanings</name>
    <message>
        <source>Der Ordner %1 konnte nicht angelegt werden.</source>
        <translation>The folder %1 could not be created.</translation>
    </message>
    <message>
        <source>Die Datei %1 konnte nicht geschrieben werden (%2).</source>
        <translation>The file %1 could not be written (%2).</translation>
    </message>
    <message>
        <source>Die tägliche Sicherung %1 konnte nicht angelegt werden. Die eigenen Bedeutungen werden trotzdem gespeichert.</source>
        <translation>The daily backup %1 could not be created. Your own meanings are saved all the same.</translation>
    </message>
    <message>
        <source>Eigene Bedeutung zu 1 Karte übernommen.</source>
        <translation>Own meaning of 1 card taken in.</translation>
    </message>
    <message>
        <source>Eigene Bedeutungen zu %1 Karten übernommen.</source>
        <translation>Own meanings of %1 cards taken in.</translation>
    </message>
    <message>
        <source>Bei 1 Karte standen schon andere Worte; die übernommenen stehen nun darunter.</source>
        <translation>1 card already had other words; the imported ones now follow them.</translation>
    </message>
    <message>
        <source>Bei %1 Karten standen schon andere Worte; die übernommenen stehen nun darunter.</source>
        <translation>%1 cards already had other words; the imported ones now follow them.</translation>
    </message>
    <message>
        <source>Die eigenen Bedeutungen der Karten waren nicht lesbar und konnten nicht beiseitegelegt werden. Sie bleiben unverändert unter %1, und Änderungen werden erst gespeichert, wenn die Datei dort nicht mehr liegt.</source>
        <translation>Your own meanings of the cards could not be read and could not be moved aside. They stay unchanged at %1, and changes are saved only once the file is no longer there.</translation>
    </message>
    <message>
        <source>Die eigenen Bedeutungen der Karten waren nicht lesbar und wurden als %1 gesichert.</source>
        <translation>Your own meanings of the cards could not be read and were saved as %1.</translation>
    </message>
    <message>
        <source>Die eigenen Bedeutungen der Karten konnten nicht gespeichert werden: </source>
        <translation>Your own meanings of the cards could not be saved: </translation>
    </message>
</context>
<context>
    <name>PdfExport</name>
    <message>
        <source>Die Datei %1 konnte nicht geschrieben werden (%2).</source>
        <translation>The file %1 could not be written (%2).</translation>
    </message>
</context>
<context>
    <name>Prompt</name>
    <message>
        <source>Ich</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>Du</source>
        <translation>You</translation>
    </message>
    <message>
        <source>Zu diesem Thema gibt es bereits weitere Legungen:</source>
        <translation>There are already other readings on this topic:</translation>
    </message>
    <message>
        <source>VERTIEFUNG</source>
        <translation>FOLLOW-UP READING</translation>
    </message>
    <message>
        <source>GRUNDLEGUNG</source>
        <translation>BASE READING</translation>
    </message>
    <message>
        <source>Deutung damals:</source>
        <translation>Interpretation at the time:</translation>
    </message>
    <message>
        <source>Gespräch dazu:</source>
        <translation>Conversation about it:</translation>
    </message>
    <message>
        <source>AKTUELLE LEGUNG (Vertiefung zur Grundlegung)</source>
        <translation>CURRENT READING (follow-up to the base reading)</translation>
    </message>
    <message>
        <source>AKTUELLE LEGUNG</source>
        <translation>CURRENT READING</translation>
    </message>
    <message>
        <source>HIER IST MEINE LEGUNG</source>
        <translation>HERE IS MY READING</translation>
    </message>
    <message>
        <source>MEINE EIGENEN BEDEUTUNGEN DIESER KARTEN (so lese ich sie selbst, beziehe das in deine Deutung ein)</source>
        <translation>MY OWN MEANINGS OF THESE CARDS (this is how I read them myself, take it into account in your interpretation)</translation>
    </message>
    <message>
        <source>Berechnete Lage</source>
        <translation>Computed layout</translation>
    </message>
    <message>
        <source>Personenkarte %1 liegt auf Position %2 in %3.</source>
        <translation>The significator %1 lies at position %2 in %3.</translation>
    </message>
    <message>
        <source>Abstand zur Personenkarte, in Reihen und Spalten gezählt: berührt ist 1, nah ist 2, fern ist 3 oder mehr.</source>
        <translation>Distance from the significator, counted in rows and columns: touching is 1, near is 2, far is 3 or more.</translation>
    </message>
    <message>
        <source>Häuser (Position und Haus haben dieselbe Nummer):</source>
        <translation>Houses (a position and its house have the same number):</translation>
    </message>
    <message>
        <source>im eigenen Haus</source>
        <translation>in its own house</translation>
    </message>
</context>
<context>
    <name>ProviderKey</name>
    <message>
        <source>%1 (eigener API-Schlüssel)</source>
        <translation>%1 (your own API key)</translation>
    </message>
    <message>
        <source>Schlüsselbund:</source>
        <translation>Keychain:</translation>
    </message>
</context>
<context>
    <name>ReadAloud</name>
    <message>
        <source>Auf diesem System ist keine Sprachausgabe eingerichtet.</source>
        <translation>No speech output is set up on this system.</translation>
    </message>
    <message>
        <source>Die Sprachausgabe lässt sich nicht starten: %1</source>
        <translation>The speech output cannot be started: %1</translation>
    </message>
    <message>
        <source>Wie im System</source>
        <translation>Same as the system</translation>
    </message>
    <message>
        <source>Die Sprachausgabe wird gestartet.</source>
        <translation>The speech output is starting.</translation>
    </message>
    <message>
        <source>Die Sprachausgabe antwortet nicht.</source>
        <translation>The speech output does not respond.</translation>
    </message>
</context>
<context>
    <name>ReadAloudButton</name>
    <message>
        <source>Anhalten</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Vorlesen</source>
        <translation>Read aloud</translation>
    </message>
</context>
<context>
    <name>Reading</name>
    <message>
        <source>Karte %1</source>
        <translation>Card %1</translation>
    </message>
    <message>
        <source>Quersumme von %1</source>
        <translation>Digit sum of %1</translation>
    </message>
    <message>
        <source>Quintessenz</source>
        <translation>Quintessence</translation>
    </message>
    <message>
        <source>Tiefere Wurzel</source>
        <translation>Deeper root</translation>
    </message>
    <message>
        <source>Offene Legung</source>
        <translation>Open reading</translation>
    </message>
    <message>
        <source>Vergangenheit · Impuls</source>
        <translation>Past · Impulse</translation>
    </message>
    <message>
        <source>Gegenwart · Fokus</source>
        <translation>Present · Focus</translation>
    </message>
    <message>
        <source>Zukunft · Tendenz</source>
        <translation>Future · Tendency</translation>
    </message>
    <message>
        <source>Thema</source>
        <translation>Topic</translation>
    </message>
    <message>
        <source>Sechs Zahlen als Impuls (daraus wurden die Karten berechnet, es sind keine Kartennummern)</source>
        <translation>Six numbers as impulse (the cards were calculated from them, they are not card numbers)</translation>
    </message>
    <message>
        <source>Gezogene Karten</source>
        <translation>Cards drawn</translation>
    </message>
    <message>
        <source>Sechs Zahlen</source>
        <translation>Six numbers</translation>
    </message>
    <message>
        <source>Mischen &amp; Ziehen</source>
        <translation>Shuffle &amp; Draw</translation>
    </message>
    <message>
        <source>schon gezogen, weiter zu</source>
        <translation>already drawn, moving on to</translation>
    </message>
    <message>
        <source>… und %1 weitere Schritte, vollständig im exportierten Text.</source>
        <translation>… and %1 more steps, all of them in the exported text.</translation>
    </message>
    <message>
        <source>Tageskarte vom %1</source>
        <translation>Daily card for %1</translation>
    </message>
    <message>
        <source>Tageskarte</source>
        <translation>Daily card</translation>
    </message>
    <message>
        <source>Legeart</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>Reihe %1</source>
        <translation>Row %1</translation>
    </message>
    <message>
        <source>Personenkarte</source>
        <translation>Significator</translation>
    </message>
    <message>
        <source>Gedanken</source>
        <translation>thoughts</translation>
    </message>
    <message>
        <source>was wirklich ist</source>
        <translation>what is real</translation>
    </message>
    <message>
        <source>was trägt</source>
        <translation>what carries</translation>
    </message>
    <message>
        <source>Vergangenheit</source>
        <translation>past</translation>
    </message>
    <message>
        <source>Gegenwart</source>
        <translation>present</translation>
    </message>
    <message>
        <source>Zukunft</source>
        <translation>future</translation>
    </message>
    <message>
        <source>Position %1</source>
        <translation>Position %1</translation>
    </message>
    <message>
        <source>Eigene Karten</source>
        <translation>My own cards</translation>
    </message>
    <message>
        <source>im eigenen Haus</source>
        <translation>in its own house</translation>
    </message>
    <message>
        <source>Schicksalskarte</source>
        <translation>card of fate</translation>
    </message>
    <message>
        <source>berührt die Personenkarte</source>
        <translation>touches the significator</translation>
    </message>
    <message>
        <source>nah an der Personenkarte</source>
        <translation>near the significator</translation>
    </message>
    <message>
        <source>fern von der Personenkarte</source>
        <translation>far from the significator</translation>
    </message>
</context>
<context>
    <name>ReadingController</name>
    <message>
        <source>Diese Deutung nennt Karten, die nicht gezogen wurden: %1</source>
        <translation>This interpretation names cards that were not drawn: %1</translation>
    </message>
    <message>
        <source>Quintessenz</source>
        <translation>Quintessence</translation>
    </message>
    <message>
        <source>Tiefere Wurzel</source>
        <translation>Deeper root</translation>
    </message>
</context>
<context>
    <name>ReadingExport</name>
    <message>
        <source>Legung</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>Thema</source>
        <translation>Topic</translation>
    </message>
    <message>
        <source>Vertiefung zu</source>
        <translation>Follow-up to</translation>
    </message>
    <message>
        <source>Art der Legung</source>
        <translation>Kind of reading</translation>
    </message>
    <message>
        <source>Karten</source>
        <translation>Cards</translation>
    </message>
    <message>
        <source>Rechenweg</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>Deutung</source>
        <translation>Interpretation</translation>
    </message>
    <message>
        <source>Noch keine Deutung.</source>
        <translation>No interpretation yet.</translation>
    </message>
    <message>
        <source>Gespräch</source>
        <translation>Conversation</translation>
    </message>
    <message>
        <source>Ich</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>KI</source>
        <translation>AI</translation>
    </message>
    <message>
        <source>Vertiefungen</source>
        <translation>Follow-ups</translation>
    </message>
    <message>
        <source>Tagebuch</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Exportiert am %1</source>
        <translation>Exported on %1</translation>
    </message>
    <message>
        <source>Notizen</source>
        <translation>Notes</translation>
    </message>
</context>
<context>
    <name>ReadingForm</name>
    <message>
        <source>Eigene Karten</source>
        <translation>My own cards</translation>
    </message>
</context>
<context>
    <name>ReadingView</name>
    <message>
        <source>Vertiefung zu „%1“</source>
        <translation>Follow-up to “%1”</translation>
    </message>
    <message>
        <source>Maschinenraum</source>
        <translation>Engine room</translation>
    </message>
    <message>
        <source>Deutung</source>
        <translation>Interpretation</translation>
    </message>
    <message>
        <source>KI</source>
        <translation>AI</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Die Karten werden gelesen …</source>
        <translation>Reading the cards …</translation>
    </message>
    <message>
        <source>Lokales Modell einrichten</source>
        <translation>Set up a local model</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Deutung erhalten</source>
        <translation>Get interpretation</translation>
    </message>
    <message>
        <source>Neu deuten</source>
        <translation>Interpret again</translation>
    </message>
    <message>
        <source>Kopiert</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>Deutungs-Prompt kopieren</source>
        <translation>Copy interpretation prompt</translation>
    </message>
    <message>
        <source>Deutung kopieren</source>
        <translation>Copy interpretation</translation>
    </message>
</context>
<context>
    <name>RelationsPanel</name>
    <message>
        <source>Beziehungen</source>
        <translation>Relations</translation>
    </message>
    <message>
        <source>Im Blick: %1</source>
        <translation>In focus: %1</translation>
    </message>
    <message>
        <source>Wähle eine Karte, um ihre Beziehungen zu sehen; Escape kehrt zur Personenkarte zurück.</source>
        <translation>Select a card to see its relations; Escape returns to the significator.</translation>
    </message>
    <message>
        <source>Wähle eine Karte, um ihre Beziehungen zu sehen; Escape kehrt zur Mitte zurück.</source>
        <translation>Select a card to see its relations; Escape returns to the centre.</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Suchen</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Legungen durchsuchen</source>
        <translation>Search readings</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Sprache der App</source>
        <translation>App language</translation>
    </message>
    <message>
        <source>Wie im System</source>
        <translation>Same as the system</translation>
    </message>
    <message>
        <source>Gilt nach dem nächsten Start der App, auch für die Deutungen.</source>
        <translation>Takes effect the next time the app starts, for the interpretations too.</translation>
    </message>
    <message>
        <source>Lokales Modell</source>
        <translation>Local model</translation>
    </message>
    <message>
        <source>Suche läuft …</source>
        <translation>Searching …</translation>
    </message>
    <message>
        <source>Modell</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Kein lokaler Modell-Server gefunden. Unterstützt werden MLX, Ollama und LM Studio.</source>
        <translation>No local model server found. MLX, Ollama and LM Studio are supported.</translation>
    </message>
    <message>
        <source>Erneut suchen</source>
        <translation>Search again</translation>
    </message>
    <message>
        <source>Einrichten …</source>
        <translation>Set up …</translation>
    </message>
    <message>
        <source>Schlüssel liegen nur im Schlüsselbund dieses Macs. Bei Claude und Gemini werden Thema, Karten, Deutungen und Gespräche an den jeweiligen Anbieter gesendet, beim lokalen Modell bleibt alles auf deinem Mac.</source>
        <translation>Keys are kept only in this Mac&apos;s keychain. With Claude and Gemini, the topic, cards, interpretations and conversations are sent to that provider; with the local model, everything stays on your Mac.</translation>
    </message>
    <message>
        <source>Schlüssel liegen nur im Schlüsselbund dieses Computers. Bei Claude und Gemini werden Thema, Karten, Deutungen und Gespräche an den jeweiligen Anbieter gesendet, beim lokalen Modell bleibt alles auf deinem Computer.</source>
        <translation>Keys are kept only in this computer&apos;s keychain. With Claude and Gemini, the topic, cards, interpretations and conversations are sent to that provider; with the local model, everything stays on your computer.</translation>
    </message>
    <message>
        <source>Tagebuch</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Sicherungen im Dateimanager zeigen</source>
        <translation>Show backups in the file manager</translation>
    </message>
    <message>
        <source>Eigene Bedeutungen</source>
        <translation>Own meanings</translation>
    </message>
    <message>
        <source>Meine Bedeutungen an die KI geben</source>
        <translation>Give my meanings to the AI</translation>
    </message>
    <message>
        <source>Deine eigenen Worte zu den Karten einer Legung gehen mit in die Anfrage an die KI und in den kopierten Prompt, damit sie in deiner Tradition liest.</source>
        <translation>Your own words for the cards of a reading go into the request to the AI and into the copied prompt, so that it reads in your tradition.</translation>
    </message>
</context>
<context>
    <name>SetupView</name>
    <message>
        <source>Lokales Modell einrichten</source>
        <translation>Set up a local model</translation>
    </message>
    <message>
        <source>Ein lokales Modell deutet deine Karten direkt auf diesem Mac, ohne Konto und ohne Internet.</source>
        <translation>A local model interprets your cards right on this Mac, without an account and without the internet.</translation>
    </message>
    <message>
        <source>Ein lokales Modell deutet deine Karten direkt auf diesem Computer, ohne Konto und ohne Internet.</source>
        <translation>A local model interprets your cards right on this computer, without an account and without the internet.</translation>
    </message>
    <message>
        <source>Suche läuft …</source>
        <translation>Searching …</translation>
    </message>
    <message>
        <source>1. Lade Ollama, ein kostenloses Programm für lokale Modelle, und öffne es.</source>
        <translation>1. Download Ollama, a free program for local models, and open it.</translation>
    </message>
    <message>
        <source>Ollama-Website öffnen</source>
        <translation>Open the Ollama website</translation>
    </message>
    <message>
        <source>2. Lass dieses Fenster offen. Sobald Ollama läuft, geht es hier weiter.</source>
        <translation>2. Leave this window open. As soon as Ollama is running, the setup continues here.</translation>
    </message>
    <message>
        <source>Für diesen Mac empfohlen: %1, etwa %2 GB</source>
        <translation>Recommended for this Mac: %1, about %2 GB</translation>
    </message>
    <message>
        <source>Für diesen Computer empfohlen: %1, etwa %2 GB</source>
        <translation>Recommended for this computer: %1, about %2 GB</translation>
    </message>
    <message>
        <source>Modell herunterladen</source>
        <translation>Download the model</translation>
    </message>
    <message>
        <source>Bereit: %1</source>
        <translation>Ready: %1</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ShareCard</name>
    <message>
        <source>Quintessenz</source>
        <translation>Quintessence</translation>
    </message>
    <message>
        <source>Tiefere Wurzel</source>
        <translation>Deeper root</translation>
    </message>
</context>
<context>
    <name>SidebarRow</name>
    <message>
        <source>Löschen …</source>
        <translation>Delete …</translation>
    </message>
    <message>
        <source>mit Notizen</source>
        <translation>with notes</translation>
    </message>
</context>
<context>
    <name>Spread</name>
    <message>
        <source>Schicksalskarten</source>
        <translation>Cards of fate</translation>
    </message>
    <message>
        <source>Mitte</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>berührt</source>
        <translation>touching</translation>
    </message>
    <message>
        <source>nah</source>
        <translation>near</translation>
    </message>
    <message>
        <source>fern</source>
        <translation>far</translation>
    </message>
    <message>
        <source>Links (dahinter)</source>
        <translation>Left (behind)</translation>
    </message>
    <message>
        <source>Rechts (davor)</source>
        <translation>Right (ahead)</translation>
    </message>
    <message>
        <source>Darüber (Gedanken)</source>
        <translation>Above (thoughts)</translation>
    </message>
    <message>
        <source>Darunter (was wirklich ist)</source>
        <translation>Below (what is real)</translation>
    </message>
    <message>
        <source>Reihe</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>Spalte</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>Rösselsprung</source>
        <translation>Knight&apos;s move</translation>
    </message>
    <message>
        <source>Diagonale nach rechts unten</source>
        <translation>Diagonal down to the right</translation>
    </message>
    <message>
        <source>Diagonale nach rechts oben</source>
        <translation>Diagonal up to the right</translation>
    </message>
    <message>
        <source>Spiegelung an der mittleren Spalte</source>
        <translation>Mirrored across the middle column</translation>
    </message>
    <message>
        <source>Spiegelung an der mittleren Reihe</source>
        <translation>Mirrored across the middle row</translation>
    </message>
    <message>
        <source>Spiegelung durch die Mitte</source>
        <translation>Mirrored through the centre</translation>
    </message>
    <message>
        <source>Häuserkette</source>
        <translation>House chain</translation>
    </message>
    <message>
        <source>Ecken</source>
        <translation>Corners</translation>
    </message>
    <message>
        <source>Obere Reihe (Gedanken)</source>
        <translation>Top row (thoughts)</translation>
    </message>
    <message>
        <source>Mittlere Reihe (was wirklich ist)</source>
        <translation>Middle row (what is real)</translation>
    </message>
    <message>
        <source>Untere Reihe (was trägt)</source>
        <translation>Bottom row (what carries)</translation>
    </message>
    <message>
        <source>Linke Spalte (Vergangenheit)</source>
        <translation>Left column (past)</translation>
    </message>
    <message>
        <source>Mittlere Spalte (Gegenwart)</source>
        <translation>Middle column (present)</translation>
    </message>
    <message>
        <source>Rechte Spalte (Zukunft)</source>
        <translation>Right column (future)</translation>
    </message>
    <message>
        <source>Diagonale 1 – 5 – 9</source>
        <translation>Diagonal 1 – 5 – 9</translation>
    </message>
    <message>
        <source>Diagonale 3 – 5 – 7</source>
        <translation>Diagonal 3 – 5 – 7</translation>
    </message>
    <message>
        <source>Paar %1 + %2</source>
        <translation>Pair %1 + %2</translation>
    </message>
    <message>
        <source>Spiegelpaar %1 + %2</source>
        <translation>Mirrored pair %1 + %2</translation>
    </message>
    <message>
        <source>Drei Karten</source>
        <translation>Three cards</translation>
    </message>
    <message>
        <source>Fünf Karten</source>
        <translation>Five cards</translation>
    </message>
    <message>
        <source>Neun Karten</source>
        <translation>Nine cards</translation>
    </message>
    <message>
        <source>Große Tafel 9 × 4</source>
        <translation>Grand Tableau 9 × 4</translation>
    </message>
    <message>
        <source>Große Tafel 8 × 4 + 4</source>
        <translation>Grand Tableau 8 × 4 + 4</translation>
    </message>
    <message>
        <source>Tageskarte</source>
        <translation>Card of the day</translation>
    </message>
    <message>
        <source>Haus %1 (%2)</source>
        <translation>House %1 (%2)</translation>
    </message>
    <message>
        <source>„%1“ ist keine Kartennummer von 1 bis 36.</source>
        <translation>“%1” is not a card number from 1 to 36.</translation>
    </message>
    <message>
        <source>„%1“ ist keine Karte.</source>
        <translation>“%1” is not a card.</translation>
    </message>
    <message>
        <source>„%1“ ist dieselbe Karte wie „%2“ (%3): Jede Karte liegt nur einmal.</source>
        <translation>“%1” is the same card as “%2” (%3): each card is laid only once.</translation>
    </message>
    <message>
        <source>Das sind %1 Karten, diese Legeart braucht %2.</source>
        <translation>These are %1 cards; this spread needs %2.</translation>
    </message>
</context>
<context>
    <name>SpreadCard</name>
    <message>
        <source>Verdeckte Karte %1</source>
        <translation>Face-down card %1</translation>
    </message>
</context>
<context>
    <name>SpreadGrid</name>
    <message>
        <source>Quintessenz</source>
        <translation>Quintessence</translation>
    </message>
    <message>
        <source>Tiefere Wurzel</source>
        <translation>Deeper root</translation>
    </message>
</context>
<context>
    <name>SpreadLayout</name>
    <message>
        <source>Im Blick</source>
        <translation>In focus</translation>
    </message>
    <message>
        <source>berührt</source>
        <translation>touching</translation>
    </message>
    <message>
        <source>Rösselsprung</source>
        <translation>Knight&apos;s move</translation>
    </message>
    <message>
        <source>Diagonalen</source>
        <translation>Diagonals</translation>
    </message>
    <message>
        <source>Spiegelung</source>
        <translation>Mirrors</translation>
    </message>
    <message>
        <source>Reihe und Spalte</source>
        <translation>Row and column</translation>
    </message>
    <message>
        <source>Häuserkette</source>
        <translation>House chain</translation>
    </message>
</context>
<context>
    <name>SpreadPicker</name>
    <message>
        <source>Legeart</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>Personenkarte</source>
        <translation>Significator</translation>
    </message>
</context>
<context>
    <name>StatisticsModel</name>
    <message>
        <source>%1: %2 mal gezogen, %3 mal Quintessenz</source>
        <translation>%1: drawn %2 times, %3 times quintessence</translation>
    </message>
    <message>
        <source>, %1 mal tiefere Wurzel</source>
        <translation>, %1 times deeper root</translation>
    </message>
    <message>
        <source>%1: %2 mal</source>
        <translation>%1: %2 times</translation>
    </message>
    <message>
        <source>Legungen im %1: %2</source>
        <translation>Readings in %1: %2</translation>
    </message>
</context>
<context>
    <name>StatisticsView</name>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Alle Legungen</source>
        <translation>All readings</translation>
    </message>
    <message>
        <source>Letzte 12 Monate</source>
        <translation>Last 12 months</translation>
    </message>
    <message>
        <source>Letzte 30 Tage</source>
        <translation>Last 30 days</translation>
    </message>
    <message>
        <source>Zeitraum</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>%1 Legungen in diesem Zeitraum</source>
        <translation>%1 readings in this period</translation>
    </message>
    <message>
        <source>Wie oft jede Karte kam</source>
        <translation>How often each card came up</translation>
    </message>
    <message>
        <source>gezogen</source>
        <translation>drawn</translation>
    </message>
    <message>
        <source>Quintessenz oder tiefere Wurzel</source>
        <translation>quintessence or deeper root</translation>
    </message>
    <message>
        <source>Karten, die wiederkehren</source>
        <translation>Recurring cards</translation>
    </message>
    <message>
        <source>%1 mal</source>
        <translation>%1 times</translation>
    </message>
    <message>
        <source>In diesem Zeitraum gibt es keine Legungen.</source>
        <translation>There are no readings in this period.</translation>
    </message>
    <message>
        <source>Legungen pro Monat</source>
        <translation>Readings per month</translation>
    </message>
</context>
<context>
    <name>TextSizeChoice</name>
    <message>
        <source>Textgröße</source>
        <translation>Text size</translation>
    </message>
    <message>
        <source>Auch mit Strg + Plus, Strg + Minus und Strg + 0.</source>
        <translation>Also with Ctrl + Plus, Ctrl + Minus and Ctrl + 0.</translation>
    </message>
</context>
<context>
    <name>TransferStatus</name>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VelamoraApp</name>
    <message>
        <source>Velamora läuft bereits.</source>
        <translation>Velamora is already running.</translation>
    </message>
    <message>
        <source>Velamora kann nicht starten, weil die Sperrdatei %1 nicht ersetzt werden kann. Lösche sie und starte Velamora noch einmal.</source>
        <translation>Velamora cannot start because the lock file %1 cannot be replaced. Delete it and start Velamora again.</translation>
    </message>
</context>
<context>
    <name>VersionSwitcher</name>
    <message>
        <source>Vorherige Fassung</source>
        <translation>Previous version</translation>
    </message>
    <message>
        <source>Fassung %1 von %2</source>
        <translation>Version %1 of %2</translation>
    </message>
    <message>
        <source>Nächste Fassung</source>
        <translation>Next version</translation>
    </message>
    <message>
        <source>Fassung</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Diese Fassung löschen</source>
        <translation>Delete this version</translation>
    </message>
    <message>
        <source>Diese Fassung löschen?</source>
        <translation>Delete this version?</translation>
    </message>
    <message>
        <source>Fassung %1 von %2 wird gelöscht; die anderen bleiben.</source>
        <translation>Version %1 of %2 will be deleted; the others stay.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>VoiceChoice</name>
    <message>
        <source>Stimme</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>Liest Deutungen und Antworten vor („Vorlesen“).</source>
        <translation>Reads interpretations and answers aloud (“Read aloud”).</translation>
    </message>
    <message>
        <source>Vorlesen ist nicht verfügbar. %1</source>
        <translation>Reading aloud is not available. %1</translation>
    </message>
</context>
</TS>
