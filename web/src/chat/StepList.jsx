// A turn's tool steps folded under one header: how many, how many failed,
// which tools; each step unfolds to what was asked and what came back.
import { useState } from 'react';
import { formatDuration, toolLabel } from './chatFormat.js';

function Step({ step, live }) {
  const running = live && step.status === 'running';
  const failed = step.status === 'failed';
  const state = running ? 'Running…' : failed ? 'Failed' : 'Done';
  const detail = typeof step.detail === 'string' && step.detail !== '{}' ? step.detail : '';
  const result = step.result == null ? '' : String(step.result);
  return (
    <li className={`chat-step chat-step--${running ? 'running' : failed ? 'failed' : 'done'}`}>
      <div className="chat-step__line">
        <span className="chat-step__dot" aria-hidden="true" />
        <span className="chat-step__name">{toolLabel(step.text)}</span>
        <span className="chat-step__state">{state}</span>
        {!running && typeof step.ms === 'number' && <span className="chat-step__time">{formatDuration(step.ms)}</span>}
      </div>
      {(detail || result) && (
        <details className="chat-step__fold">
          <summary>Details</summary>
          {detail && (<><div className="chat-step__label">Asked</div><pre>{detail}</pre></>)}
          {running ? <div className="chat-step__label">Waiting for Live…</div> : (
            <>
              <div className={`chat-step__label${failed ? ' chat-step__label--warn' : ''}`}>{failed ? 'Why' : 'Answered'}</div>
              <pre>{result}</pre>
            </>
          )}
        </details>
      )}
    </li>
  );
}

export function StepList({ steps, live }) {
  const [open, setOpen] = useState(false);
  const running = live && steps.some((step) => step.status === 'running');
  const failed = steps.filter((step) => step.status === 'failed').length;
  const names = [...new Set(steps.map((step) => toolLabel(step.text)))].join(' · ');
  return (
    <div className="chat-steps">
      <button type="button" className="chat-steps__head" aria-expanded={open} onClick={() => setOpen(!open)}>
        <span className={`chat-steps__dot chat-steps__dot--${running ? 'running' : 'done'}`} aria-hidden="true" />
        <span className={running ? 'chat-steps__count chat-shimmer' : 'chat-steps__count'}>
          {running ? 'Working…' : `${steps.length} ${steps.length === 1 ? 'step' : 'steps'}`}
        </span>
        {failed > 0 && <span className="chat-steps__failed">{failed} failed</span>}
        <span className="chat-steps__names">{names}</span>
        <span className="chat-steps__chevron" aria-hidden="true">▾</span>
      </button>
      {open && (
        <ol className="chat-steps__list">
          {steps.map((step, i) => <Step key={step.id ?? i} step={step} live={live} />)}
        </ol>
      )}
    </div>
  );
}
