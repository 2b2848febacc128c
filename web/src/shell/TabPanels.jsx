import { GeneratePanel } from '../generate/GeneratePanel.jsx';
import { tabs } from './tabs.js';

// All four panels stay mounted so each keeps its state while another shows.
// The Generate tab follows the Harmony tab's progression and its "Next" requests.
export function TabPanels({ active, children = {}, generate = null, harmonyProgression = null, generateRequest = null }) {
  const panels = generate
    ? { ...children, generate: <GeneratePanel {...generate} progression={harmonyProgression} request={generateRequest} /> }
    : children;
  return tabs.map((tab) => (
    <div
      key={tab.id}
      className="tessiva__panel"
      role="tabpanel"
      id={`wks-panel-${tab.id}`}
      aria-labelledby={`wks-tab-${tab.id}`}
      hidden={tab.id !== active}
    >
      <section className={`card card--${tab.id}`}>
        <div className="card__title">
          <h2 className="card__label">{tab.label}</h2>
          <span className="card__subtitle">{tab.subtitle}</span>
        </div>
        {panels[tab.id]}
      </section>
    </div>
  ));
}
