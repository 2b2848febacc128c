import { useEffect, useRef, useState } from 'react';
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
  const dialog = useRef(null);
  const pressedOnBackdrop = useRef(false);
  // The latest hooks, for the effect that runs only when `open` changes.
  const latest = useRef({});
  latest.current = { onClose, open };
  // Counts the openings, so results of an earlier one are never shown.
  const [wasOpen, setWasOpen] = useState(open);
  const [opening, setOpening] = useState(open ? 1 : 0);
  if (open !== wasOpen) {
    setWasOpen(open);
    if (open) setOpening(opening + 1);
  }

  // No ping of its own: the page's polling pings at once when it opens.
  useEffect(() => {
    const element = dialog.current;
    if (open && !element.open) {
      element.showModal();
    } else if (!open && element.open) {
      element.close();
    }
  }, [open]);

  // Escape: the page decides, so the dialog closes through `open`.
  const cancel = (event) => {
    event.preventDefault();
    onClose?.();
  };
  // The browser may still close it itself (a second Escape without a click
  // in between); the page must then hear of it.
  const closed = () => {
    if (latest.current.open) latest.current.onClose?.();
  };
  // Only a click that both began and ended outside the body closes it: a drag
  // out of the folder field must not.
  const mouseDown = (event) => {
    pressedOnBackdrop.current = event.target === event.currentTarget;
  };
  const click = (event) => {
    if (pressedOnBackdrop.current && event.target === event.currentTarget) onClose?.();
    pressedOnBackdrop.current = false;
  };

  return (
    <dialog
      ref={dialog}
      className="live"
      aria-labelledby="live-title"
      onCancel={cancel}
      onClose={closed}
      onMouseDown={mouseDown}
      onClick={click}
    >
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
