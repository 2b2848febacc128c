import { useState } from 'react';
import { ask } from './ask.js';
import { failedFindTrack } from './findTrack.js';
import { useFreshResult } from './freshResult.js';
import { LiveNote } from './LiveNote.jsx';
import { failedLiveTest } from './liveTest.js';
import { findText, NO_ANSWER, testText } from './liveTexts.js';
import { LiveTrackTable } from './LiveTrackTable.jsx';

const FIND_HINT = 'Play the set. For a few seconds Tessiva compares its own level with every Live track that carries it, '
  + 'and names this instance after the closest match.';

// Step 3: the connection test with the set's tracks, and find my track.
export function TestStep({ opening, status, selfName, onTest, onRefresh, onFindTrack, onName, onAdopt }) {
  const [testing, setTesting] = useState(false);
  const [test, setTest] = useFreshResult(opening, status);
  const [finding, setFinding] = useState(false);
  const [found, setFound] = useFreshResult(opening, status);

  const runTest = async () => {
    setTesting(true);
    const result = (await ask(onTest)) ?? failedLiveTest(NO_ANSWER);
    // The ping after a test tells the state the result belongs to: a test
    // that got through has just connected the link.
    const refreshed = await ask(onRefresh);
    setTest(result, refreshed);
    setTesting(false);
  };

  const runFind = async () => {
    setFinding(true);
    const result = (await ask(onFindTrack)) ?? failedFindTrack(NO_ANSWER);
    if (result.ok && result.confident && result.best) onName?.(result.best);
    setFound(result);
    setFinding(false);
  };

  const rows = test?.ok ? [...test.tracks, ...test.returns, ...(test.master ? [test.master] : [])] : [];

  return (
    <li className="live__step">
      <h3 className="live__step-title">Test</h3>
      <div className="live__row">
        <button type="button" className="key-button key-button--primary" disabled={testing} onClick={runTest}>
          {testing ? 'Asking Live…' : 'Test the link'}
        </button>
        {test && <LiveNote tone={test.ok ? 'ok' : 'error'}>{testText(test)}</LiveNote>}
      </div>
      <div className="live__row">
        <button type="button" className="key-button" disabled={finding} title={FIND_HINT} onClick={runFind}>
          {finding ? 'Listening…' : 'Find my track'}
        </button>
        {found && <LiveNote tone={found.ok ? 'ok' : 'error'}>{findText(found)}</LiveNote>}
      </div>
      {test?.ok && <LiveTrackTable tracks={rows} selfName={selfName} onAdopt={onAdopt} />}
    </li>
  );
}
