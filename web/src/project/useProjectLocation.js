// The open set for a component: re-renders with every new location and,
// inside the plug-in, follows Live's window title every 4 s, locating the set
// again whenever the title changes (another set opened, a set saved).
import { useEffect, useSyncExternalStore } from 'react';
import { callNative, isInsidePlugin } from '../bridge/nativeBridge.js';
import { READ_LIMIT_MS, startPolling } from '../shell/polling.js';
import { chooseProject, currentProject, locateProject, subscribeProject } from './projectLocation.js';

export const TITLE_POLL_MS = 4000;

export function useProjectLocation() {
  const location = useSyncExternalStore(subscribeProject, currentProject);
  useEffect(() => {
    if (!isInsidePlugin()) return undefined;
    let seen = false;
    let lastTitle;
    return startPolling(async () => {
      const title = await callNative('morvProject', { action: 'title' });
      if (seen && title === lastTitle) return;
      seen = true;
      lastTitle = title;
      await locateProject();
    }, TITLE_POLL_MS, READ_LIMIT_MS);
  }, []);
  return { location, refresh: locateProject, choose: chooseProject };
}
