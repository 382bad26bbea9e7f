<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AddRules</name>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>„%1“ ist keine gültige Gleitkommazahl</translation>
    </message>
</context>
<context>
    <name>AddingProgress</name>
    <message>
        <source>Adding Videos</source>
        <translation>Videos hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Adding %1 videos...</source>
        <translation>%1 Videos werden hinzugefügt...</translation>
    </message>
    <message>
        <source>Adding %1 of %2: %3</source>
        <translation>Video %1 von %2 wird hinzugefügt: %3</translation>
    </message>
</context>
<context>
    <name>CopyCheck</name>
    <message>
        <source>video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>subtitles</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>unspecified</source>
        <translation>nicht angegeben</translation>
    </message>
    <message>
        <source>%1 bits</source>
        <translation>%1 Bit</translation>
    </message>
    <message>
        <source>variable</source>
        <translation>variabel</translation>
    </message>
    <message>
        <source>%1 %2 against %3 of %4</source>
        <extracomment>&quot;codec HEVC against AVC of first.mp4&quot;: what differs, this clip&apos;s value, the first clip&apos;s value, the first clip&apos;s name</extracomment>
        <translation>%1 %2 statt %3 wie in %4</translation>
    </message>
    <message>
        <source>%1 against %2 of %3</source>
        <extracomment>&quot;1280x720 against 1920x1080 of first.mp4&quot;: values that say what they are</extracomment>
        <translation>%1 statt %2 wie in %3</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>Codec</translation>
    </message>
    <message>
        <source>profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>level</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>sample aspect</source>
        <translation>Pixel-Seitenverhältnis</translation>
    </message>
    <message>
        <source>rotation</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>pixel format</source>
        <translation>Pixelformat</translation>
    </message>
    <message>
        <source>colour primaries</source>
        <translation>Primärfarben</translation>
    </message>
    <message>
        <source>transfer</source>
        <translation>Übertragungsfunktion</translation>
    </message>
    <message>
        <source>matrix</source>
        <translation>Matrix</translation>
    </message>
    <message>
        <source>colour range</source>
        <translation>Farbbereich</translation>
    </message>
    <message>
        <source>field order</source>
        <translation>Halbbildreihenfolge</translation>
    </message>
    <message>
        <source>frame rate</source>
        <translation>Bildrate</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>channel layout</source>
        <translation>Kanalbelegung</translation>
    </message>
    <message>
        <source>streams %1 against %2 of %3</source>
        <translation>Datenströme %1 statt %2 wie in %3</translation>
    </message>
    <message>
        <source>%1 stream %2: </source>
        <extracomment>&quot;audio stream 2: &quot;, before what differs in that stream</extracomment>
        <translation>%1-Datenstrom %2: </translation>
    </message>
    <message>
        <source>Cannot be read: no pictures or sound were found in it</source>
        <translation>Nicht lesbar: Darin wurden weder Bild noch Ton gefunden</translation>
    </message>
    <message>
        <source>Copied as it is</source>
        <translation>Wird unverändert kopiert</translation>
    </message>
</context>
<context>
    <name>DesktopBus</name>
    <message>
        <source>The screen saver</source>
        <translation>Der Bildschirmschoner</translation>
    </message>
    <message>
        <source>The notification server</source>
        <translation>Der Benachrichtigungsdienst</translation>
    </message>
    <message>
        <source>no answer within %1 seconds</source>
        <translation>keine Antwort innerhalb von %1 Sekunden</translation>
    </message>
    <message>
        <source>%1 did not do %2: %3</source>
        <translation>%1 hat %2 nicht ausgeführt: %3</translation>
    </message>
    <message>
        <source>%1 cannot be asked: no bus</source>
        <translation>%1 kann nicht gefragt werden: kein Bus</translation>
    </message>
    <message>
        <source>%1 cannot be asked: %2</source>
        <translation>%1 kann nicht gefragt werden: %2</translation>
    </message>
</context>
<context>
    <name>FileTypes</name>
    <message>
        <source>%1 Files (*%2)</source>
        <translation>%1-Dateien (*%2)</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>All Support Files(%1)</source>
        <translation>Alle unterstützten Dateien (%1)</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>Unable to create the folder %1: %2</source>
        <translation>Der Ordner %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Unable to delete %1: %2</source>
        <translation>%1 kann nicht gelöscht werden: %2</translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation>%1 existiert bereits</translation>
    </message>
    <message>
        <source>Unable to rename %1 to %2: %3</source>
        <translation>%1 kann nicht in %2 umbenannt werden: %3</translation>
    </message>
    <message>
        <source>Unable to delete the folder %1: %2</source>
        <translation>Der Ordner %1 kann nicht gelöscht werden: %2</translation>
    </message>
</context>
<context>
    <name>Ini</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>In %1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>Job</name>
    <message>
        <source>Complete</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>The joining is completed successfully.</source>
        <translation>Das Zusammenfügen wurde erfolgreich abgeschlossen.</translation>
    </message>
</context>
<context>
    <name>JobDesktop</name>
    <message>
        <source>Joining videos</source>
        <translation>Videos werden zusammengefügt</translation>
    </message>
</context>
<context>
    <name>JobEnding</name>
    <message>
        <source>Cancel</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>The Coversion is canceled.</source>
        <translation>Die Umwandlung wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The Joining is canceled.</source>
        <translation>Das Zusammenfügen wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The conversion of &apos;%1&apos; failed:</source>
        <translation>Die Umwandlung von „%1“ ist fehlgeschlagen:</translation>
    </message>
    <message>
        <source>The joining failed:</source>
        <translation>Das Zusammenfügen ist fehlgeschlagen:</translation>
    </message>
    <message>
        <source>The joining failed while reading &apos;%1&apos;:</source>
        <translation>Das Zusammenfügen ist beim Lesen von „%1“ fehlgeschlagen:</translation>
    </message>
    <message>
        <source>Error. Please re-install %1</source>
        <translation>Fehler. Bitte installieren Sie %1 neu</translation>
    </message>
    <message>
        <source>Joining complete</source>
        <translation>Zusammenfügen abgeschlossen</translation>
    </message>
    <message>
        <source>Joining failed</source>
        <translation>Zusammenfügen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Joining stopped</source>
        <translation>Zusammenfügen abgebrochen</translation>
    </message>
    <message>
        <source>The output file was not written.</source>
        <translation>Die Ausgabedatei wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>The system answers &quot;%1&quot; when asked whether it may be turned off.</source>
        <translation>Auf die Frage, ob der Computer ausgeschaltet werden darf, antwortet das System „%1“.</translation>
    </message>
    <message>
        <source>Turn Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>The computer could not be turned off.</source>
        <translation>Der Computer konnte nicht ausgeschaltet werden.</translation>
    </message>
</context>
<context>
    <name>JobSteps</name>
    <message>
        <source>Prepare (Converting):</source>
        <translation>Vorbereitung (Umwandeln):</translation>
    </message>
    <message>
        <source>Final Step: Joining all files...</source>
        <translation>Letzter Schritt: Zusammenfügen...</translation>
    </message>
    <message>
        <source>Joining as they are:</source>
        <translation>Ohne Neukodierung:</translation>
    </message>
    <message>
        <source>Joining in one pass:</source>
        <translation>In einem Durchgang:</translation>
    </message>
    <message>
        <source>The file changed after it was added to the list. Add it again to join it as it is now.</source>
        <translation>Die Datei hat sich geändert, nachdem sie in die Liste aufgenommen wurde. Nehmen Sie sie erneut auf, um sie so zusammenzufügen, wie sie jetzt ist.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; was removed while the output was written into it.</source>
        <translation>&apos;%1&apos; wurde entfernt, während die Ausgabe hineingeschrieben wurde.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; of the output file was removed during the job.</source>
        <translation>Der Ordner &apos;%1&apos; der Ausgabedatei wurde während des Auftrags entfernt.</translation>
    </message>
</context>
<context>
    <name>Lock</name>
    <message>
        <source>Unable to lock %1: %2</source>
        <translation>%1 kann nicht gesperrt werden: %2</translation>
    </message>
</context>
<context>
    <name>OutputChecks</name>
    <message>
        <source>The video bitrate is invalid.</source>
        <translation>Die Videobitrate ist ungültig.</translation>
    </message>
    <message>
        <source>Invalid Video Bitrate</source>
        <translation>Ungültige Videobitrate</translation>
    </message>
    <message>
        <source>The output width is invalid.</source>
        <translation>Die Ausgabebreite ist ungültig.</translation>
    </message>
    <message>
        <source>Invalid Width</source>
        <translation>Ungültige Breite</translation>
    </message>
    <message>
        <source>The output height is invalid.</source>
        <translation>Die Ausgabehöhe ist ungültig.</translation>
    </message>
    <message>
        <source>Invalid Height</source>
        <translation>Ungültige Höhe</translation>
    </message>
    <message>
        <source>The sample rate is invalid.</source>
        <translation>Die Abtastrate ist ungültig.</translation>
    </message>
    <message>
        <source>Invalid Sample Rate</source>
        <translation>Ungültige Abtastrate</translation>
    </message>
    <message>
        <source>The Audio bitrate is invalid.</source>
        <translation>Die Audiobitrate ist ungültig.</translation>
    </message>
    <message>
        <source>Invalid Audio Bitrate</source>
        <translation>Ungültige Audiobitrate</translation>
    </message>
    <message>
        <source>The maximum value of audio bitrate for MP2 codec is 128</source>
        <translation>Die Audiobitrate für den MP2-Codec beträgt höchstens 128</translation>
    </message>
</context>
<context>
    <name>Paths</name>
    <message>
        <source>Unable to list the folder %1</source>
        <translation>Der Inhalt des Ordners %1 kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>Places</name>
    <message>
        <source>Unable to read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Unable to write to %1: %2</source>
        <translation>In %1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>PowerOffCountdown</name>
    <message>
        <source>Turn Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The joining is complete. The computer will turn off in 1 second.</source>
        <translation>Das Zusammenfügen ist abgeschlossen. Der Computer wird in 1 Sekunde ausgeschaltet.</translation>
    </message>
    <message>
        <source>The joining is complete. The computer will turn off in %1 seconds.</source>
        <translation>Das Zusammenfügen ist abgeschlossen. Der Computer wird in %1 Sekunden ausgeschaltet.</translation>
    </message>
</context>
<context>
    <name>Process</name>
    <message>
        <source>%1 cannot be started: no pipe for its output: %2</source>
        <translation>%1 kann nicht gestartet werden: keine Pipe für seine Ausgabe: %2</translation>
    </message>
    <message>
        <source>%1 cannot be started: %2</source>
        <translation>%1 kann nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>The output of %1 cannot be read: %2</source>
        <translation>Die Ausgabe von %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>No process was started to wait for</source>
        <translation>Es wurde kein Prozess gestartet, auf den gewartet werden könnte</translation>
    </message>
    <message>
        <source>%1 cannot be waited for: %2</source>
        <translation>Auf %1 kann nicht gewartet werden: %2</translation>
    </message>
    <message>
        <source>%1 was ended by signal %2 (%3)</source>
        <translation>%1 wurde durch Signal %2 (%3) beendet</translation>
    </message>
    <message>
        <source>%1 cannot be started: no channel for its input: %2</source>
        <translation>%1 kann nicht gestartet werden: kein Kanal für seine Eingabe: %2</translation>
    </message>
    <message>
        <source>%1 cannot be written to: %2</source>
        <translation>An %1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>Profile</name>
    <message>
        <source>There is no profile file %1</source>
        <translation>Die Profildatei %1 gibt es nicht</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Joined video</source>
        <translation>Zusammengefügtes Video</translation>
    </message>
    <message>
        <source>Copyright (C) </source>
        <translation>Copyright (C) </translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>RowNote</name>
    <message>
        <source>Cannot be read: no pictures or sound were found in it</source>
        <translation>Nicht lesbar: Darin wurden weder Bild noch Ton gefunden</translation>
    </message>
    <message>
        <source>Turned upright: 90° clockwise</source>
        <translation>Aufgerichtet: 90° im Uhrzeigersinn</translation>
    </message>
    <message>
        <source>Turned upright: 180°</source>
        <translation>Aufgerichtet: 180°</translation>
    </message>
    <message>
        <source>Turned upright: 90° anticlockwise</source>
        <translation>Aufgerichtet: 90° gegen den Uhrzeigersinn</translation>
    </message>
    <message>
        <source>Fitted with bars: %1 picture in a %2 frame</source>
        <translation>Mit Balken eingepasst: %1-Bild in einem %2-Rahmen</translation>
    </message>
    <message>
        <source>Frame rate changed: variable to %1 frames a second</source>
        <translation>Bildrate geändert: variabel auf %1 Bilder pro Sekunde</translation>
    </message>
    <message>
        <source>Frame rate changed: %1 to %2 frames a second</source>
        <translation>Bildrate geändert: %1 auf %2 Bilder pro Sekunde</translation>
    </message>
    <message>
        <source>Colours will look flat: its HDR (%1) pictures are not tone-mapped</source>
        <translation>Die Farben wirken flau: Die HDR-Bilder (%1) erhalten kein Tone-Mapping</translation>
    </message>
    <message>
        <source>Black picture added: it has no pictures</source>
        <translation>Schwarzbild ergänzt: Der Clip hat keine Bilder</translation>
    </message>
    <message>
        <source>Silence added: it has no sound</source>
        <translation>Stille ergänzt: Der Clip hat keinen Ton</translation>
    </message>
    <message>
        <source>Sample rate changed: %1 Hz to %2 Hz</source>
        <translation>Abtastrate geändert: %1 Hz auf %2 Hz</translation>
    </message>
    <message>
        <source>Joined as it is</source>
        <translation>Wird unverändert angefügt</translation>
    </message>
</context>
<context>
    <name>RowStatus</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Wird umgewandelt</translation>
    </message>
    <message>
        <source>Waiting for joining</source>
        <translation>Wartet auf Zusammenfügen</translation>
    </message>
    <message>
        <source>Joining</source>
        <translation>Wird zusammengefügt</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>StartChecks</name>
    <message>
        <source>Videos Do Not Match</source>
        <translation>Videos passen nicht zusammen</translation>
    </message>
    <message>
        <source>%1 cannot be joined as it is: %2.
Only videos that match the first one can be joined without re-encoding. Choose a profile that re-encodes, such as MP4 (H.264 and AAC).</source>
        <translation>%1 kann nicht unverändert angefügt werden: %2.
Nur Videos, die zum ersten passen, lassen sich ohne Neukodierung zusammenfügen. Wählen Sie ein Profil, das neu kodiert, etwa MP4 (H.264 and AAC).</translation>
    </message>
    <message>
        <source>Add More Videos</source>
        <translation>Weitere Videos hinzufügen</translation>
    </message>
    <message>
        <source>Please add at least 2 videos to the task for joining.</source>
        <translation>Bitte fügen Sie zum Zusammenfügen mindestens 2 Videos hinzu.</translation>
    </message>
    <message>
        <source>Output path does not exist</source>
        <translation>Ausgabepfad existiert nicht</translation>
    </message>
    <message>
        <source>The output path does not exist. Please specify another one.</source>
        <translation>Der Ausgabepfad existiert nicht. Bitte geben Sie einen anderen an.</translation>
    </message>
    <message>
        <source>Icorrect Filename</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>Please specify the output file.</source>
        <translation>Bitte geben Sie die Ausgabedatei an.</translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation>Datei existiert bereits</translation>
    </message>
    <message>
        <source>The output file is existent. Do you want to continue and overwrite it? </source>
        <translation>Die Ausgabedatei existiert bereits. Möchten Sie fortfahren und sie überschreiben? </translation>
    </message>
    <message>
        <source>Click &quot;No&quot; to specify another output filename.</source>
        <translation>Klicken Sie auf „Nein“, um einen anderen Namen für die Ausgabedatei anzugeben.</translation>
    </message>
    <message>
        <source>Output folder cannot be written</source>
        <translation>Ausgabeordner ist nicht beschreibbar</translation>
    </message>
    <message>
        <source>
Please specify another output folder.</source>
        <translation>
Bitte geben Sie einen anderen Ausgabeordner an.</translation>
    </message>
    <message>
        <source>Temp folder cannot be written</source>
        <translation>Temp-Ordner ist nicht beschreibbar</translation>
    </message>
    <message>
        <source>
Please choose another temp folder in the Settings.</source>
        <translation>
Bitte wählen Sie in den Einstellungen einen anderen Temp-Ordner.</translation>
    </message>
    <message>
        <source>Not enough free space</source>
        <translation>Nicht genug freier Speicherplatz</translation>
    </message>
    <message>
        <source>%1 %2 free; the job needs about %3.</source>
        <extracomment>%1 names the place (&quot;The output folder /videos has&quot;), %2 its free space</extracomment>
        <translation>%1 %2 frei; der Auftrag braucht etwa %3.</translation>
    </message>
    <message>
        <source>The output folder %1 and the temp folder %2 share one disk, which has</source>
        <extracomment>The start of &quot;... has 120 MB free; the job needs about 900 MB.&quot;</extracomment>
        <translation>Der Ausgabeordner %1 und der Temp-Ordner %2 liegen auf demselben Datenträger; dort sind</translation>
    </message>
    <message>
        <source>The output folder %1 has</source>
        <extracomment>The start of &quot;... 120 MB free; the job needs about 900 MB.&quot;</extracomment>
        <translation>Im Ausgabeordner %1 sind</translation>
    </message>
    <message>
        <source>The temp folder %1 has</source>
        <extracomment>The start of &quot;... 120 MB free; the job needs about 900 MB.&quot;</extracomment>
        <translation>Im Temp-Ordner %1 sind</translation>
    </message>
</context>
<context>
    <name>Storage</name>
    <message>
        <source>Unable to read the free space of %1: %2</source>
        <translation>Der freie Speicherplatz von %1 kann nicht ermittelt werden: %2</translation>
    </message>
    <message>
        <source>Unable to create a file in %1: %2</source>
        <translation>In %1 kann keine Datei angelegt werden: %2</translation>
    </message>
    <message>
        <source>Unable to delete the test file %1: %2</source>
        <translation>Die Testdatei %1 kann nicht gelöscht werden: %2</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Visit our website</source>
        <translation>Besuchen Sie unsere Website</translation>
    </message>
    <message>
        <source>More video converting softwares</source>
        <translation>Weitere Programme rund um Videos</translation>
    </message>
    <message>
        <source>(More)</source>
        <translation>(Mehr)</translation>
    </message>
    <message>
        <source>Tech Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>Sales Support</source>
        <translation>Vertrieb</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Unable to read the list file %1: %2</source>
        <translation>Die Listendatei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Add a directory to the Task List</source>
        <translation>Ordner zur Aufgabenliste hinzufügen</translation>
    </message>
    <message>
        <source>Add Video Files</source>
        <translation>Videodateien hinzufügen</translation>
    </message>
    <message>
        <source>Add Directory</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>Trim (Ctrl+T)</source>
        <translation>Kürzen (Strg+T)</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Input File</source>
        <translation>Eingabedatei</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>- Merge multiple videos of different formats by 3 steps!</source>
        <translation>- Mehrere Videos unterschiedlicher Formate in 3 Schritten zusammenfügen!</translation>
    </message>
    <message>
        <source>Add unlimited videos to the list.</source>
        <translation>Beliebig viele Videos zur Liste hinzufügen.</translation>
    </message>
    <message>
        <source>Specify the output profile and filename.</source>
        <translation>Ausgabeprofil und Dateinamen festlegen.</translation>
    </message>
    <message>
        <source>Click on the &quot;Start&quot; button.</source>
        <translation>Auf die Schaltfläche „Starten“ klicken.</translation>
    </message>
    <message>
        <source>Tips: 1. You can specify the size of output videos by clicking on the &quot;Setting&quot; button.</source>
        <translation>Tipps: 1. Die Größe der Ausgabevideos legen Sie mit der Schaltfläche „Einstellen“ fest.</translation>
    </message>
    <message>
        <source>2. Please ensure the &quot;Temp Folder&quot; has enough free space.</source>
        <translation>2. Achten Sie darauf, dass im „Temp-Ordner“ genug Platz frei ist.</translation>
    </message>
    <message>
        <source>Profile:</source>
        <translation>Profil:</translation>
    </message>
    <message>
        <source>&amp;Setting</source>
        <translation>&amp;Einstellen</translation>
    </message>
    <message>
        <source>Output File:</source>
        <translation>Ausgabe:</translation>
    </message>
    <message>
        <source>&amp;Browser</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Converting (Prepare):</source>
        <translation>Umwandeln (Vorbereitung):</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>Keine Datei</translation>
    </message>
    <message>
        <source>Time Elapsed:</source>
        <translation>Verstrichen:</translation>
    </message>
    <message>
        <source>Time Remaining:</source>
        <translation>Restzeit:</translation>
    </message>
    <message>
        <source>Current Progress:</source>
        <translation>Aktuell:</translation>
    </message>
    <message>
        <source>Total Progress:</source>
        <translation>Gesamt:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Add Files...</source>
        <translation>Dateien hinzufügen...</translation>
    </message>
    <message>
        <source>Add Directorys...</source>
        <translation>Ordner hinzufügen...</translation>
    </message>
    <message>
        <source>Trim...</source>
        <translation>Kürzen...</translation>
    </message>
    <message>
        <source>The play time of %1 is not known, so it cannot be trimmed.</source>
        <translation>Die Spieldauer von %1 ist unbekannt, daher kann das Video nicht gekürzt werden.</translation>
    </message>
    <message>
        <source>Unable to list the profiles in %1</source>
        <translation>Die Profile in %1 können nicht aufgelistet werden</translation>
    </message>
    <message>
        <source>%1 V%2</source>
        <translation>%1 V%2</translation>
    </message>
    <message>
        <source>Stop the job? What it has done so far will be lost.</source>
        <translation>Den Auftrag anhalten? Was bisher getan wurde, geht verloren.</translation>
    </message>
    <message>
        <source>Task List</source>
        <translation>Aufgabenliste</translation>
    </message>
    <message>
        <source>The videos to join, in their order: file, play time, size and status</source>
        <translation>Die zu verbindenden Videos in ihrer Reihenfolge: Datei, Spieldauer, Größe und Status</translation>
    </message>
    <message>
        <source>The output settings of the selected profile</source>
        <translation>Die Ausgabeeinstellungen des gewählten Profils</translation>
    </message>
    <message>
        <source>Choose the output file</source>
        <translation>Die Ausgabedatei wählen</translation>
    </message>
    <message>
        <source>Open the output file, or its folder</source>
        <translation>Die Ausgabedatei oder ihren Ordner öffnen</translation>
    </message>
    <message>
        <source>Sort by Name</source>
        <translation>Nach Name sortieren</translation>
    </message>
    <message>
        <source>Sort by Date Shot</source>
        <translation>Nach Aufnahmedatum sortieren</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>TSettingForm</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Default Output File:</source>
        <translation>Ausgabedatei:</translation>
    </message>
    <message>
        <source>Temp Folder:</source>
        <translation>Temp-Ordner:</translation>
    </message>
    <message>
        <source>Open the output directory when the task is completed. </source>
        <translation>Ausgabeordner öffnen, wenn die Aufgabe erledigt ist. </translation>
    </message>
    <message>
        <source>Exit the program when the task is completed.</source>
        <translation>Programm beenden, wenn die Aufgabe erledigt ist.</translation>
    </message>
    <message>
        <source>Turn off the computer when the task is completed.</source>
        <translation>Computer ausschalten, wenn die Aufgabe erledigt ist.</translation>
    </message>
    <message>
        <source>Output File Overwrite</source>
        <translation>Ausgabedatei überschreiben</translation>
    </message>
    <message>
        <source>Ask me.</source>
        <translation>Nachfragen.</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Not overwrite (Rename to &lt;Filename&gt; + Index</source>
        <translation>Nicht überschreiben (&lt;Dateiname&gt; + Nummer)</translation>
    </message>
    <message>
        <source>Join in one pass (faster)</source>
        <translation>In einem Durchgang zusammenfügen (schneller)</translation>
    </message>
    <message>
        <source>Even out loudness across clips</source>
        <translation>Lautstärke der Clips angleichen</translation>
    </message>
    <message>
        <source>Does not apply while the videos are kept as they are.</source>
        <translation>Gilt nicht, solange die Videos unverändert bleiben.</translation>
    </message>
    <message>
        <source>Fade through black at each joint</source>
        <translation>An jeder Nahtstelle über Schwarz blenden</translation>
    </message>
    <message>
        <source>A copy cannot change its pictures or its sound.</source>
        <translation>Eine Kopie kann weder Bild noch Ton ändern.</translation>
    </message>
    <message>
        <source>&amp;Load Default</source>
        <translation>&amp;Standard laden</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Load Default</source>
        <translation>Standard laden</translation>
    </message>
    <message>
        <source>Are you sure to load the default preferences?</source>
        <translation>Möchten Sie die Standardeinstellungen wirklich laden?</translation>
    </message>
    <message>
        <source>Select the output directory.</source>
        <translation>Ausgabeordner auswählen.</translation>
    </message>
</context>
<context>
    <name>TopSettingForm</name>
    <message>
        <source>The videos are copied as they are: nothing here applies.</source>
        <translation>Die Videos werden unverändert kopiert: Keine dieser Einstellungen gilt.</translation>
    </message>
    <message>
        <source>Current Value: </source>
        <translation>Aktueller Wert: </translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation>Ausgabeeinstellungen</translation>
    </message>
    <message>
        <source>Video Codec: </source>
        <translation>Videocodec: </translation>
    </message>
    <message>
        <source>Video Bitrate:</source>
        <translation>Videobitrate:</translation>
    </message>
    <message>
        <source>kbit</source>
        <translation>kbit</translation>
    </message>
    <message>
        <source>Aspect:</source>
        <translation>Bildformat:</translation>
    </message>
    <message>
        <source>Output Size</source>
        <translation>Ausgabegröße</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Breite:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Höhe:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Bildrate:</translation>
    </message>
    <message>
        <source>Audio Codec:</source>
        <translation>Audiocodec:</translation>
    </message>
    <message>
        <source>Audio Bitrate:</source>
        <translation>Audiobitrate:</translation>
    </message>
    <message>
        <source>Kbps</source>
        <translation>Kbps</translation>
    </message>
    <message>
        <source>Encode To:</source>
        <translation>Kodierung:</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualität:</translation>
    </message>
    <message>
        <source>Bitrate:</source>
        <translation>Bitrate:</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Kanäle:</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Abtastrate:</translation>
    </message>
    <message>
        <source>HZ</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Decription</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>A size from the list</source>
        <translation>Eine Größe aus der Liste</translation>
    </message>
</context>
<context>
    <name>Trim</name>
    <message>
        <source>The end point (%1) comes before the start point (%2).</source>
        <translation>Der Endpunkt (%1) liegt vor dem Startpunkt (%2).</translation>
    </message>
    <message>
        <source>From %1 to %2 is less than one frame (%3 s): the kept part must show at least one picture.</source>
        <translation>Von %1 bis %2 ist weniger als ein Bild (%3 s): Der behaltene Teil muss mindestens ein Bild zeigen.</translation>
    </message>
    <message>
        <source>Trimmed: from %1 to %2, %3 kept of %4.</source>
        <translation>Gekürzt: von %1 bis %2, %3 von %4 behalten.</translation>
    </message>
    <message>
        <source>Kept as it is, it starts at the key frame at %1, at or before the start point.</source>
        <translation>Unverändert beginnt der Clip beim Schlüsselbild bei %1, am oder vor dem Startpunkt.</translation>
    </message>
    <message>
        <source>Kept as it is, it starts at the key frame at or before the start point.</source>
        <translation>Unverändert beginnt der Clip beim Schlüsselbild am oder vor dem Startpunkt.</translation>
    </message>
</context>
<context>
    <name>TrimDialog</name>
    <message>
        <source>Trim</source>
        <translation>Kürzen</translation>
    </message>
    <message>
        <source>Start point</source>
        <translation>Startpunkt</translation>
    </message>
    <message>
        <source>End point</source>
        <translation>Endpunkt</translation>
    </message>
    <message>
        <source>&amp;Start point</source>
        <translation>&amp;Startpunkt</translation>
    </message>
    <message>
        <source>&amp;End point</source>
        <translation>&amp;Endpunkt</translation>
    </message>
    <message>
        <source>The videos are kept as they are: a clip cannot start between its key frames, so it starts at the key frame at or before the start point.</source>
        <translation>Die Videos bleiben unverändert: Ein Clip kann nicht zwischen seinen Schlüsselbildern beginnen, er beginnt daher beim Schlüsselbild am oder vor dem Startpunkt.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Keep the whole clip</source>
        <translation>Den ganzen Clip behalten</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 (hh:mm:ss.mmm)</source>
        <translation>%1 (hh:mm:ss.mmm)</translation>
    </message>
    <message>
        <source>-1 s</source>
        <translation>-1 s</translation>
    </message>
    <message>
        <source>%1: one second back</source>
        <translation>%1: eine Sekunde zurück</translation>
    </message>
    <message>
        <source>-1 f</source>
        <translation>-1 B</translation>
    </message>
    <message>
        <source>%1: one frame back</source>
        <translation>%1: ein Bild zurück</translation>
    </message>
    <message>
        <source>+1 f</source>
        <translation>+1 B</translation>
    </message>
    <message>
        <source>%1: one frame on</source>
        <translation>%1: ein Bild weiter</translation>
    </message>
    <message>
        <source>+1 s</source>
        <translation>+1 s</translation>
    </message>
    <message>
        <source>%1: one second on</source>
        <translation>%1: eine Sekunde weiter</translation>
    </message>
    <message>
        <source>Trim %1</source>
        <translation>%1 kürzen</translation>
    </message>
</context>
<context>
    <name>VideoAdder</name>
    <message>
        <source>Already Listed</source>
        <translation>Bereits in der Liste</translation>
    </message>
    <message>
        <source>This file has been added to the Task List already. Are you sure to add it again?</source>
        <translation>Diese Datei ist bereits in der Aufgabenliste. Möchten Sie sie wirklich noch einmal hinzufügen?</translation>
    </message>
    <message>
        <source>These files cannot be read and were left out:</source>
        <translation>Diese Dateien können nicht gelesen werden und wurden ausgelassen:</translation>
    </message>
</context>
<context>
    <name>ltvItemData</name>
    <message>
        <source>%1, play time %2, size %3, %4</source>
        <translation>%1, Spieldauer %2, Größe %3, %4</translation>
    </message>
    <message>
        <source>no picture</source>
        <translation>kein Bild</translation>
    </message>
</context>
</TS>
