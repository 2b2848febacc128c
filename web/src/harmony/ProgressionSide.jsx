// The Harmony tab's side panel: your progression while it has chords, else
// the searchable, filterable list of suggested progressions; or, folded, one
// button that shows it again.
import { Dropdown } from '../widgets/Dropdown.jsx';
import { ALL_STYLES, progressionChords, progressionStyles, shownName } from './progressionView.js';

const styleOptions = [{ value: ALL_STYLES, label: 'Every style' }, ...progressionStyles.map((s) => ({ value: s, label: s }))];

// A progression's chords as the side panel shows them: names respelled for
// the key, the sharp name and the numeral in the tooltip.
function ChordPills({ progression, music, flats }) {
  return (
    <span className="chips prog-card__chords">
      {progressionChords(progression, music.key, music.scale).map(({ symbol, chord }, i) => (
        <span key={i} className={`chip chip--small${chord ? '' : ' chip--off'}`} title={chord ? `${chord.name} (${symbol})` : symbol}>
          {chord ? shownName(chord, flats) : symbol}
        </span>
      ))}
    </span>
  );
}

function Yours({ yours, music, flats, onClearYours, onRemove }) {
  const chords = progressionChords({ chords: yours }, music.key, music.scale);
  return (
    <div className="harmony__yours">
      <div className="harmony__side-head">
        <span className="harmony__side-label">Your progression</span>
        <button type="button" className="chip chip--small" title="Back to the suggestions" onClick={onClearYours}>Clear yours</button>
      </div>
      <div className="chips">
        {chords.map(({ symbol, chord }, i) => (
          <button key={i} type="button" className="chip" title="Remove this chord" onClick={() => onRemove(i)}>
            {chord ? shownName(chord, flats) : symbol}
          </button>
        ))}
      </div>
      <p className="harmony__hint">Click + on a chord in the key to add; click one here to remove.</p>
    </div>
  );
}

function SearchField({ search, onSearch }) {
  const onKeyDown = (event) => {
    if (event.key !== 'Escape' || search === '') return;
    event.preventDefault();
    event.stopPropagation();
    onSearch('');
  };
  return (
    <div className="harmony__search">
      <input
        type="search"
        className="harmony__search-input"
        placeholder="Search progressions"
        aria-label="Search the progressions by name, style or chord"
        spellCheck={false}
        autoComplete="off"
        autoCorrect="off"
        autoCapitalize="off"
        value={search}
        onChange={(e) => onSearch(e.target.value)}
        onKeyDown={onKeyDown}
      />
      {search !== '' && (
        <button type="button" className="harmony__search-clear" aria-label="Clear the search" title="Clear the search (Esc)" onClick={() => onSearch('')}>×</button>
      )}
    </div>
  );
}

function NoMatch({ search, style, onClearFilters }) {
  const query = search.trim();
  return (
    <p className="harmony__empty">
      No progression matches{query !== '' ? ` “${query}”` : ''}{style !== ALL_STYLES ? ` in ${style}` : ''}.{' '}
      <button type="button" className="link-button" onClick={onClearFilters}>Clear the filters</button>
    </p>
  );
}

function Suggestions({ shown, currentId, music, flats, onPick }) {
  return (
    <div className="harmony__list" role="listbox" aria-label="Suggested progressions">
      {shown.map((p) => {
        const selected = p.id === currentId;
        return (
          <div
            key={p.id}
            role="option"
            aria-selected={selected}
            tabIndex={0}
            className={`prog-card${selected ? ' prog-card--selected' : ''}`}
            onClick={() => onPick(p.id)}
            onKeyDown={(e) => {
              if (e.key !== 'Enter' && e.key !== ' ') return;
              e.preventDefault();
              onPick(p.id);
            }}
          >
            <span className="prog-card__head"><span className="prog-card__name">{p.name}</span> <span className="prog-card__style">{p.style}</span></span>
            <ChordPills progression={p} music={music} flats={flats} />
            <span className="prog-card__hint">{p.hint}</span>
          </div>
        );
      })}
    </div>
  );
}

export function ProgressionSide({
  open, onFold, current, yours, music, flats, search, onSearch, style, onStyle, filtered, onPick, onClearFilters, onClearYours, onRemoveYours,
}) {
  if (!open) {
    return (
      <button type="button" className="harmony__unfold" title="Show the progressions" onClick={onFold}>
        <span aria-hidden="true">›</span>
        <span className="harmony__unfold-text">Progressions{current ? ` · ${current.name}` : ''}</span>
      </button>
    );
  }
  return (
    <aside className="harmony__side" aria-label="Progressions">
      <button type="button" className="harmony__fold" aria-label="Fold the progressions away" title="Fold the progressions away: the roll gets the width" onClick={onFold}>‹</button>
      {yours.length > 0
        ? <Yours yours={yours} music={music} flats={flats} onClearYours={onClearYours} onRemove={onRemoveYours} />
        : (
          <>
            <div className="harmony__filters">
              <SearchField search={search} onSearch={onSearch} />
              <span className="harmony__filter-end">
                <span className="harmony__count">{filtered.count}</span>
                <Dropdown value={style} options={styleOptions} onChange={onStyle} ariaLabel="Style" align="right" />
              </span>
            </div>
            {filtered.shown.length > 0
              ? <Suggestions shown={filtered.shown} currentId={current?.id} music={music} flats={flats} onPick={onPick} />
              : <NoMatch search={search} style={style} onClearFilters={onClearFilters} />}
          </>
        )}
    </aside>
  );
}
