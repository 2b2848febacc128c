# ---------------------------------------------------------------------------
# Live's undo history: undo and redo, one step at a time
# ---------------------------------------------------------------------------

class HistoryCommands(object):

    def _undo(self, params):
        song = self._song
        if _flag_arg(params, "redo", False):
            if not _prop(song, "can_redo", False):
                raise ValueError("Nothing to redo")
            song.redo()
            return {"redone": True}
        if not _prop(song, "can_undo", False):
            raise ValueError("Nothing to undo")
        song.undo()
        return {"undone": True}

    HISTORY_COMMANDS = {
        "undo": _undo,
    }
