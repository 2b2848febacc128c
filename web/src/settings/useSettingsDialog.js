// The page shell's side of the settings dialog: open or closed and at which
// section, the layout reset, the assistant settings it shows, and the props
// the dialog takes.
import { createElement, useCallback, useEffect, useState } from 'react';
import { AssistantSettingsForm } from '../assistant/AssistantSettingsForm.jsx';
import { loadAssistantSettings } from '../assistant/settingsStore.js';
import { isInsidePlugin } from '../bridge/nativeBridge.js';
import { versionText } from '../shell/identity.js';
import { removeStored, storageKeys } from '../shell/storage.js';
import { urlParam } from '../shell/urlParams.js';
import { themes } from '../themes/themes.js';
import { productTexts } from './product.js';

export function liveStatusText(status) {
  if (status?.connected) return `Connected to Live ${status.liveVersion} on port ${status.port}`;
  if (status?.installed) return "Script installed; Live isn't answering";
  return 'Not connected';
}

// The assistant settings, loaded once; null until they are.
export function useAssistantSettings() {
  const [settings, setSettings] = useState(null);
  useEffect(() => {
    let gone = false;
    loadAssistantSettings().then((loaded) => !gone && setSettings(loaded));
    return () => {
      gone = true;
    };
  }, []);
  return [settings, setSettings];
}

export function useSettingsDialog({ theme, onTheme, info, liveStatus, onOpenLive, onDebug, assistant, onAssistant }) {
  // Closed, or open at the last section (null) or at a named one.
  const [state, setState] = useState({ open: false, section: null });
  const [layoutGeneration, setLayoutGeneration] = useState(0);
  const openSettings = useCallback((section = null) => setState({ open: true, section }), []);
  const close = useCallback(() => setState((last) => ({ ...last, open: false })), []);

  const resetLayout = useCallback(() => {
    removeStored(storageKeys.harmonySide);
    removeStored(storageKeys.harmonyChords);
    setLayoutGeneration((n) => n + 1);
  }, []);

  const assistantSetup = assistant
    ? createElement(AssistantSettingsForm, { settings: assistant, onSettings: onAssistant, onDone: close })
    : createElement('p', { className: 'settings__hint' }, 'Reading the settings…');

  const dialog = {
    product: productTexts,
    open: state.open,
    initialSection: state.section,
    onClose: close,
    theme,
    themes,
    onTheme,
    version: versionText(info),
    format: info?.format || urlParam('format') || '',
    host: info?.host || '',
    connected: isInsidePlugin(),
    liveText: liveStatusText(liveStatus),
    onOpenLive: () => {
      close();
      onOpenLive();
    },
    assistantSetup,
    onResetLayout: resetLayout,
    onDebug: () => {
      close();
      onDebug();
    },
  };
  return { settingsOpen: state.open, openSettings, layoutGeneration, dialog };
}
