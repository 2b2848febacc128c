import { WorkingKeyButton } from '../harmony/WorkingKeyButton.jsx';
import { LivePill } from '../live/LivePill.jsx';
import { SettingsCog } from '../settings/SettingsCog.jsx';
import { TabBar } from '../widgets/TabBar.jsx';
import { DebugNote } from './DebugNote.jsx';
import { tabs } from './tabs.js';
import { TargetReadout } from './TargetReadout.jsx';
import { TransportReadout } from './TransportReadout.jsx';

export function Header({ tab, onTab, liveStatus, onOpenLive, targetLabel, destination, debugNote, settingsOpen, onOpenSettings }) {
  return (
    <header className="header header--3">
      <div className="header__side header__side--left">
        <img className="header__logo" src="./tibo-head.png" alt="Morvenix" draggable={false} width="36" height="36" />
        <div className="header__brand">
          <span className="header__name">Tessiva</span>
          <span className="header__maker">Morvenix</span>
        </div>
        <TransportReadout />
        <TargetReadout label={targetLabel} destination={destination} />
        <WorkingKeyButton onOpen={() => onTab('key')} />
      </div>
      <div className="header__centre">
        <TabBar tabs={tabs} value={tab} onChange={onTab} label="Workspace" idPrefix="wks" />
      </div>
      <div className="header__side header__side--right">
        <LivePill status={liveStatus} onClick={onOpenLive} />
        <SettingsCog open={settingsOpen} onOpen={onOpenSettings} />
      </div>
      {debugNote && <DebugNote note={debugNote} />}
    </header>
  );
}
