<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>AddRules</name>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation type="unfinished"></translation>
    </message>
</context>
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
    <name>CopyCheck</name>
    <message>
        <source>video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>subtitles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unspecified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>variable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 against %3 of %4</source>
        <extracomment>&quot;codec HEVC against AVC of first.mp4&quot;: what differs, this clip&apos;s value, the first clip&apos;s value, the first clip&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 against %2 of %3</source>
        <extracomment>&quot;1280x720 against 1920x1080 of first.mp4&quot;: values that say what they are</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>codec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sample aspect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rotation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pixel format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>colour primaries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>transfer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>matrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>colour range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>field order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>frame rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>channel layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>streams %1 against %2 of %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 stream %2: </source>
        <extracomment>&quot;audio stream 2: &quot;, before what differs in that stream</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot be read: no pictures or sound were found in it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied as it is</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopBus</name>
    <message>
        <source>The screen saver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notification server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer within %1 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 did not do %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be asked: no bus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be asked: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileTypes</name>
    <message>
        <source>%1 Files (*%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Support Files(%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Files</name>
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
</context>
<context>
    <name>Ini</name>
    <message>
        <source>Unable to write to %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Job</name>
    <message>
        <source>Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The joining is completed successfully.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobDesktop</name>
    <message>
        <source>Joining videos</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobEnding</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Coversion is canceled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Joining is canceled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conversion of &apos;%1&apos; failed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The joining failed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The joining failed while reading &apos;%1&apos;:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error. Please re-install %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Joining complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Joining failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Joining stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output file was not written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system answers &quot;%1&quot; when asked whether it may be turned off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The computer could not be turned off.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobSteps</name>
    <message>
        <source>Prepare (Converting):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Final Step: Joining all files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Joining as they are:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Joining in one pass:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file changed after it was added to the list. Add it again to join it as it is now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; was removed while the output was written into it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; of the output file was removed during the job.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Lock</name>
    <message>
        <source>Unable to lock %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputChecks</name>
    <message>
        <source>The video bitrate is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Video Bitrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output width is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output height is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sample rate is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Sample Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Audio bitrate is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Audio Bitrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maximum value of audio bitrate for MP2 codec is 128</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Paths</name>
    <message>
        <source>Unable to list the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Places</name>
    <message>
        <source>Unable to read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to write to %1: %2</source>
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
    <name>Process</name>
    <message>
        <source>%1 cannot be started: no pipe for its output: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be started: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output of %1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No process was started to wait for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be waited for: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was ended by signal %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be started: no channel for its input: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be written to: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Profile</name>
    <message>
        <source>There is no profile file %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Joined video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright (C) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RowNote</name>
    <message>
        <source>Cannot be read: no pictures or sound were found in it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turned upright: 90° clockwise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turned upright: 180°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turned upright: 90° anticlockwise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fitted with bars: %1 picture in a %2 frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame rate changed: variable to %1 frames a second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame rate changed: %1 to %2 frames a second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colours will look flat: its HDR (%1) pictures are not tone-mapped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Black picture added: it has no pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Silence added: it has no sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample rate changed: %1 Hz to %2 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Joined as it is</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RowStatus</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for joining</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Joining</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartChecks</name>
    <message>
        <source>Videos Do Not Match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be joined as it is: %2.
Only videos that match the first one can be joined without re-encoding. Choose a profile that re-encodes, such as MP4 (H.264 and AAC).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add More Videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please add at least 2 videos to the task for joining.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output path does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output path does not exist. Please specify another one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icorrect Filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please specify the output file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output file is existent. Do you want to continue and overwrite it? </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click &quot;No&quot; to specify another output filename.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output folder cannot be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Please specify another output folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temp folder cannot be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Please choose another temp folder in the Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough free space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 free; the job needs about %3.</source>
        <extracomment>%1 names the place (&quot;The output folder /videos has&quot;), %2 its free space</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output folder %1 and the temp folder %2 share one disk, which has</source>
        <extracomment>The start of &quot;... has 120 MB free; the job needs about 900 MB.&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output folder %1 has</source>
        <extracomment>The start of &quot;... 120 MB free; the job needs about 900 MB.&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The temp folder %1 has</source>
        <extracomment>The start of &quot;... 120 MB free; the job needs about 900 MB.&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Storage</name>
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
    <message>
        <source>%1 V%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the job? What it has done so far will be lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The videos to join, in their order: file, play time, size and status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output settings of the selected profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the output file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the output file, or its folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Date Shot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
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
    <message>
        <source>A size from the list</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Trim</name>
    <message>
        <source>The end point (%1) comes before the start point (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From %1 to %2 is less than one frame (%3 s): the kept part must show at least one picture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trimmed: from %1 to %2, %3 kept of %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kept as it is, it starts at the key frame at %1, at or before the start point.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kept as it is, it starts at the key frame at or before the start point.</source>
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
    <message>
        <source>These files cannot be read and were left out:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ltvItemData</name>
    <message>
        <source>%1, play time %2, size %3, %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no picture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
