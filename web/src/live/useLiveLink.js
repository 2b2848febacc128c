import { useCallback, useMemo, useState } from 'react';
import { renameInstance } from '../bridge/wrappers.js';
import { useLiveStatus } from '../shell/useLiveStatus.js';
import { findMyTrack } from './findTrack.js';
import { installLiveScript, pingLive, setLivePort } from './liveStatus.js';
import { testLiveLink } from './liveTest.js';

// The page's side of the Live link: the polled status, whether the dialog is
// open, and the dialog's hooks. Every status an action answers is kept, as the
// polled ones are; a rename hands this instance's new record to `onRenamed`.
export function useLiveLink(onRenamed) {
  const [open, setOpen] = useState(false);
  const [status, setStatus] = useLiveStatus(open);

  const keep = useCallback((answer) => {
    if (answer) setStatus(answer);
    return answer;
  }, [setStatus]);

  const rename = useCallback(async (name) => {
    const answer = await renameInstance(name);
    if (answer) onRenamed(answer.self);
    return answer;
  }, [onRenamed]);

  const dialog = useMemo(() => ({
    open,
    status,
    onClose: () => setOpen(false),
    onRefresh: () => pingLive().then(keep),
    onInstall: (dir) => installLiveScript(dir).then(keep),
    onTest: testLiveLink,
    onSetPort: (port) => setLivePort(port).then(keep),
    onAdopt: async (name) => {
      await rename(name);
      setOpen(false);
    },
    onFindTrack: findMyTrack,
    onName: rename,
  }), [open, status, keep, rename]);

  const openDialog = useCallback(() => setOpen(true), []);
  return { status, openDialog, dialog };
}
