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
</context>
<context>
    <name>Interpreter</name>
    <message>
        <source>Das Modell hat keinen Text geliefert. Versuche es noch einmal.</source>
        <translation>The model returned no text. Please try again.</translation>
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
</context>
<context>
    <name>Keychain</name>
    <message>
        <source>Der Schlüsselbund hat nicht rechtzeitig geantwortet.</source>
        <translation>The keychain did not answer in time.</translation>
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
    <name>Main</name>
    <message>
        <source>Meine Legungen</source>
        <translation>My readings</translation>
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
</context>
</TS>
