import { cloneElement, isValidElement } from 'react';
import { tabs } from './tabs.js';

// The Generate panel follows what the Harmony tab rendered and asked of it.
function panelBody(id, children, generateProps) {
  const body = children[id];
  return id === 'generate' && isValidElement(body) ? cloneElement(body, generateProps) : body;
}

// All four panels stay mounted so each keeps its state while another shows.
export function TabPanels({ active, harmonyProgression = null, generateRequest = null, children = {} }) {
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
        {panelBody(tab.id, children, { harmonyProgression, generateRequest })}
      </section>
    </div>
  ));
}
