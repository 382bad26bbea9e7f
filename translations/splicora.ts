<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>AddingProgress</name>
    <message>
        <source>Adding Videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding %1 videos...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding %1 of %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PowerOffCountdown</name>
    <message>
        <source>Turn Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The joining is complete. The computer will turn off in 1 second.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The joining is complete. The computer will turn off in %1 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Unable to create the folder %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to delete %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to rename %1 to %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to delete the folder %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to lock %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to list the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to write to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to read the free space of %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to create a file in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to delete the test file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no profile file %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visit our website</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More video converting softwares</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(More)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tech Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sales Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Unable to read the list file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a directory to the Task List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Video Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trim (Ctrl+T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Merge multiple videos of different formats by 3 steps!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add unlimited videos to the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specify the output profile and filename.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click on the &quot;Start&quot; button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips: 1. You can specify the size of output videos by clicking on the &quot;Setting&quot; button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Please ensure the &quot;Temp Folder&quot; has enough free space.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output File:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting (Prepare):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Elapsed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Remaining:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Progress:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Progress:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Directorys...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trim...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The play time of %1 is not known, so it cannot be trimmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to list the profiles in %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSettingForm</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Output File:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temp Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the output directory when the task is completed. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit the program when the task is completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn off the computer when the task is completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output File Overwrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask me.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not overwrite (Rename to &lt;Filename&gt; + Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join in one pass (faster)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Even out loudness across clips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Does not apply while the videos are kept as they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fade through black at each joint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A copy cannot change its pictures or its sound.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Load Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to load the default preferences?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the output directory.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TopSettingForm</name>
    <message>
        <source>The videos are copied as they are: nothing here applies.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Value: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Codec: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Bitrate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kbit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspect:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Codec:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Bitrate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encode To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitrate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrimDialog</name>
    <message>
        <source>Trim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Start point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;End point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The videos are kept as they are: a clip cannot start between its key frames, so it starts at the key frame at or before the start point.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the whole clip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (hh:mm:ss.mmm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: one second back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-1 f</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: one frame back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+1 f</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: one frame on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: one second on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trim %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VideoAdder</name>
    <message>
        <source>Already Listed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file has been added to the Task List already. Are you sure to add it again?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
