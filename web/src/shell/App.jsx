// The page's root: header, the four tab panels and the short-lived messages.
// It owns the page-wide state and the timers that poll the native side.
import { Suspense, lazy, useCallback, useEffect, useMemo, useState } from 'react';
import { contextLine } from '../assistant/tab/contextLine.js';
import { loadAssistantSettings, providerKey } from '../assistant/settingsStore.js';
import { useMetersEvents, useSpectrumEvents } from '../bridge/events.js';
import { isInsidePlugin } from '../bridge/nativeBridge.js';
import { metersStore, spectrumStore } from '../bridge/stores.js';
import { fetchInfo, fetchPeers, traceLine } from '../bridge/wrappers.js';
import { GeneratePanel } from '../generate/GeneratePanel.jsx';
import { HarmonyTab } from '../harmony/HarmonyTab.jsx';
import { HeardKey } from '../harmony/HeardKey.jsx';
import { hasResult } from '../key/keyResult.js';
import { followSetWorkingKey, tonicChordPitches, useHarmonyState, workingKeyLabel, workingScale } from '../harmony/workingKey.js';
import { KeyTab } from '../key/KeyTab.jsx';
import { LiveLinkDialog } from '../live/LiveLinkDialog.jsx';
import { useProjectLocation } from '../project/useProjectLocation.js';
import { useLiveLink } from '../live/useLiveLink.js';
import { setSummary } from '../liveOps/setSummary.js';
import { canWriteTo, destinationText, targetReadout } from '../liveOps/target.js';
import { useLiveOps } from '../liveOps/useLiveOps.js';
import { applyTheme, initialTheme } from '../themes/themes.js';
import { Header } from './Header.jsx';
import { initialTab, rememberTab } from './tabs.js';
import { TabPanels } from './TabPanels.jsx';
import { urlParam } from './urlParams.js';
import { MessageArea } from './Toast.jsx';
import { useDebugReport } from './useDebugReport.js';
import { useToast } from './useToast.js';

// Assistant-only code loads when the tab first renders.
const AssistantTab = lazy(() => import('../assistant/tab/AssistantTab.jsx'));
const SetupDialog = lazy(() => import('../assistant/tab/SetupDialog.jsx'));

// What the key detector heard, when a capture has a result.
function detectedKey() {
  const key = spectrumStore.get()?.key;
  return key && hasResult(key) ? { index: key.index, source: 'heard on this track' } : null;
}

const publishMeters = (record) => metersStore.set(record);
const publishSpectrum = (record) => spectrumStore.set(record);

export function App() {
  const [theme] = useState(initialTheme);
  const [tab, setTab] = useState(initialTab);
  // Read once, for the settings dialog (version, format, host) and the Live
  // link dialog (this instance's name), which take them as they arrive.
  const [info, setInfo] = useState(null);
  const [self, setSelf] = useState(null);
  const { status: liveStatus, openDialog: openLive, dialog: liveDialog } = useLiveLink(setSelf);
  const { toast, showToast, clearToast } = useToast();
  const [keySeconds, setKeySeconds] = useState(10);
  const [assistantSettings, setAssistantSettings] = useState(null);
  const [setupOpen, setSetupOpen] = useState(false);

  useEffect(() => applyTheme(theme), [theme]);
  useMetersEvents(publishMeters);
  useSpectrumEvents(publishSpectrum);
  // The open set is followed for as long as the page is up; per-set files
  // (notes, chats, the working key) are found through it.
  useProjectLocation();
  useEffect(() => followSetWorkingKey(), []);
  const harmony = useHarmonyState();
  // What the Harmony tab last rendered, and what its Next chips asked of the
  // Generate tab, which follows both.
  const [harmonyProgression, setHarmonyProgression] = useState(null);
  const [generateRequest, setGenerateRequest] = useState(null);

  useEffect(() => {
    let gone = false;
    fetchInfo().then((answer) => !gone && setInfo(answer));
    fetchPeers().then((answer) => !gone && answer && setSelf(answer.self));
    loadAssistantSettings().then((answer) => !gone && setAssistantSettings(answer), () => {});
    traceLine('page ready');
    return () => {
      gone = true;
    };
  }, []);

  // In the browser preview the sample Live set always counts as connected.
  const connected = liveStatus?.connected === true || !isInsidePlugin();
  const { ops, state: live } = useLiveOps(connected, showToast, clearToast);
  const { note: debugNote } = useDebugReport(() => ({
    theme,
    target: live.target,
    harmony,
    liveConnected: connected,
    tracks: live.set.tracks.length,
    assistant: assistantSettings !== null && providerKey(assistantSettings) !== '',
  }));

  const held = useMemo(() => tonicChordPitches(harmony) ?? [], [harmony]);
  const scale = useMemo(() => workingScale(harmony), [harmony]);
  const [initialKind] = useState(() => urlParam('kind'));

  const chooseTab = useCallback((id) => {
    setTab(id);
    rememberTab(id);
  }, []);

  const openGenerate = useCallback((kind) => {
    setGenerateRequest({ kind, n: Date.now() });
    chooseTab('generate');
  }, [chooseTab]);
  const destination = destinationText(live.set, live.target);
  const canWrite = canWriteTo(live.set, live.target);
  const assistantContext = useCallback(
    () => `${setSummary(live.set, live.target)}\n${contextLine(harmony, detectedKey())}`,
    [live.set, live.target, harmony],
  );
  const hearFromCard = useCallback((track, notes, length) => ops.hear(notes, length, track), [ops]);

  return (
    <div className="app">
      <Header
        tab={tab}
        onTab={chooseTab}
        liveStatus={liveStatus}
        onOpenLive={openLive}
        targetLabel={targetReadout(live.set, live.target)}
        destination={destination}
        debugNote={debugNote}
      />
      <main className="main main--tessiva main--tabs main--one">
        <TabPanels active={tab}>
          {{
            key: (
              <KeyTab
                seconds={keySeconds}
                onSeconds={setKeySeconds}
                showToast={showToast}
                onOpenHarmony={() => chooseTab('harmony')}
                connected={connected}
                setModel={live.set.fetchedAt ? live.set : null}
                onReadSet={ops.refreshSet}
              />
            ),
            harmony: (
              <HarmonyTab
                live={live}
                ops={ops}
                canWrite={canWrite}
                destination={destination}
                onProgression={setHarmonyProgression}
                onNext={openGenerate}
              />
            ),
            generate: (
              <GeneratePanel
                initialKind={initialKind}
                set={live.set}
                target={live.target}
                source={live.clipNotes?.notes ?? null}
                sourceName={live.clipNotes?.name ?? ''}
                held={held}
                scale={scale}
                progression={harmonyProgression}
                request={generateRequest}
                onWrite={ops.write}
                canWrite={canWrite}
                busy={live.busy}
                hearing={live.audition !== null}
                heard={live.heard}
                onHear={ops.hear}
                onStop={ops.stopHearing}
                destination={destination}
              />
            ),
            assistant: (
              <Suspense fallback={null}>
                <AssistantTab
                  settings={assistantSettings}
                  context={assistantContext}
                  onWrote={ops.refreshSet}
                  onSetup={() => setSetupOpen(true)}
                  demo={urlParam('demo') === 'chat' && !isInsidePlugin()}
                  set={live.set}
                  targetLabel={live.target ? destination : ''}
                  workingKey={workingKeyLabel(harmony)}
                  onHear={hearFromCard}
                />
              </Suspense>
            ),
          }}
        </TabPanels>
      </main>
      <HeardKey showToast={showToast} />
      <LiveLinkDialog {...liveDialog} selfName={self?.name} />
      {setupOpen && (
        <Suspense fallback={null}>
          <SetupDialog settings={assistantSettings} onSettings={setAssistantSettings} onClose={() => setSetupOpen(false)} />
        </Suspense>
      )}
      <MessageArea question={live.question} onClearQuestion={ops.clearQuestion} toast={toast} onUndo={ops.undoWrite} />
    </div>
  );
}
