import { tabs } from './tabs.js';

// All four panels stay mounted so each keeps its state while another shows.
export function TabPanels({ active, children = {} }) {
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
        {children[tab.id]}
      </section>
    </div>
  ));
}
