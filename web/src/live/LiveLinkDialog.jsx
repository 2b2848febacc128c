import { useState } from 'react';
import { useModal } from '../widgets/useModal.js';
import { InstallStep } from './InstallStep.jsx';
import { LiveStateLine } from './LiveStateLine.jsx';
import { PortSettings } from './PortSettings.jsx';
import { SwitchOnStep } from './SwitchOnStep.jsx';
import { TestStep } from './TestStep.jsx';

// The Live link dialog: the three steps of setting up the link, find my
// track, the set's tracks and the port. It stays mounted (the folder the user
// typed stays), but what the steps found is dropped each time it opens.
export function LiveLinkDialog({
  open, onClose, status, selfName, onRefresh, onInstall, onTest, onSetPort, onAdopt, onFindTrack, onName,
}) {
  const { ref, handlers } = useModal(open, onClose);
  // Counts the openings, so results of an earlier one are never shown.
  const [wasOpen, setWasOpen] = useState(open);
  const [opening, setOpening] = useState(open ? 1 : 0);
  if (open !== wasOpen) {
    setWasOpen(open);
    if (open) setOpening(opening + 1);
  }

  // No ping of its own: the page's polling pings at once when it opens.
  return (
    <dialog ref={ref} className="live" aria-labelledby="live-title" {...handlers}>
      <div className="live__body">
        <div className="live__head">
          <div>
            <h2 id="live-title" className="live__title">Ableton Live link</h2>
            <p className="live__intro">
              Tessiva can read your Live set: track names, the devices on each track, meters and the transport. It
              talks to a small script that runs inside Live on this computer. Nothing leaves the machine.
            </p>
          </div>
          <button type="button" className="live__close" aria-label="Close" title="Close" onClick={() => onClose?.()}>×</button>
        </div>
        <LiveStateLine status={status} />
        <ol className="live__steps">
          <InstallStep opening={opening} status={status} onInstall={onInstall} />
          <SwitchOnStep platform={status?.platform} />
          <TestStep
            opening={opening}
            status={status}
            selfName={selfName}
            onTest={onTest}
            onRefresh={onRefresh}
            onFindTrack={onFindTrack}
            onName={onName}
            onAdopt={onAdopt}
          />
        </ol>
        <PortSettings status={status} onSetPort={onSetPort} onRefresh={onRefresh} />
      </div>
    </dialog>
  );
}
