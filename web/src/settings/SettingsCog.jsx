// The header's way into the settings dialog.
export function SettingsCog({ open, onOpen }) {
  return (
    <button
      type="button"
      className="settings__cog"
      aria-haspopup="dialog"
      aria-expanded={open}
      aria-label="Settings"
      title="Settings, about and version history"
      onClick={() => onOpen()}
    >
      <svg width="16" height="16" viewBox="0 0 16 16" aria-hidden="true" focusable="false">
        <path
          fill="currentColor"
          fillRule="evenodd"
          d="M6.9 1h2.2l.35 1.8c.4.13.78.3 1.13.52l1.53-1.02 1.56 1.56-1.02 1.53c.22.35.39.73.52 1.13L15 6.9v2.2l-1.8.35c-.13.4-.3.78-.52 1.13l1.02 1.53-1.56 1.56-1.53-1.02c-.35.22-.73.39-1.13.52L9.1 15H6.9l-.35-1.8a5 5 0 0 1-1.13-.52l-1.53 1.02-1.56-1.56 1.02-1.53a5 5 0 0 1-.52-1.13L1 9.1V6.9l1.8-.35c.13-.4.3-.78.52-1.13L2.3 3.89l1.56-1.56 1.53 1.02c.35-.22.73-.39 1.13-.52zM8 5.6a2.4 2.4 0 1 0 0 4.8 2.4 2.4 0 0 0 0-4.8z"
        />
      </svg>
    </button>
  );
}
