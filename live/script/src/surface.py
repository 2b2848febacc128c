# ---------------------------------------------------------------------------
# The surface: the server, the lookups and every command family, with their
# tables merged into the one command table
# ---------------------------------------------------------------------------

class TessivaLive(ScriptServer, SharedLookups, LinkCommands, SessionCommands, DeviceCommands,
                  ClipCommands, ArrangementCommands, ClipSettingsCommands, EnvelopeCommands,
                  BrowserCommands, ViewCommands, LocatorCommands, SetEditingCommands,
                  TrackIoCommands, SongSettingsCommands, ProbeCommands, ControlSurface):

    COMMANDS = _merge_tables(
        LinkCommands.LINK_COMMANDS,
        SessionCommands.SESSION_COMMANDS,
        DeviceCommands.DEVICE_COMMANDS,
        ClipCommands.CLIP_COMMANDS,
        ArrangementCommands.ARRANGEMENT_COMMANDS,
        ClipSettingsCommands.CLIP_SETTINGS_COMMANDS,
        EnvelopeCommands.ENVELOPE_COMMANDS,
        BrowserCommands.BROWSER_COMMANDS,
        ViewCommands.VIEW_COMMANDS,
        LocatorCommands.LOCATOR_COMMANDS,
        SetEditingCommands.SET_EDITING_COMMANDS,
        TrackIoCommands.TRACK_IO_COMMANDS,
        SongSettingsCommands.SONG_SETTINGS_COMMANDS,
        ProbeCommands.PROBE_COMMANDS,
    )
